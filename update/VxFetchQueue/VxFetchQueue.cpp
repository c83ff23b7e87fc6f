/*
 * Walks a JSON list of items on the GUI thread, fetching one archive at a time on a detached
 * thread that works only on its own copy of the item and settings. StartNextDownload picks and
 * checks an item and launches RunTransfer, which streams, flushes and unpacks the archive and
 * posts its outcome back as steps for the GUI thread. OnUnpacked then puts the file in place,
 * marks the item and calls StartNextDownload again, so the list advances itself until
 * ShowEndOfList or Fail. mDownloading keeps a second transfer from starting, and the "complete"
 * marks in the shared list are the only record of what is finished.
 */
#include "VxFetchQueue.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "VxFileReplace.h"
#include "VxLog.h"
#include "VxOwnFiles.h"
#include "VxPathRules.h"
#include "VxServerLink.h"
#include "VxServerTransfer.h"
#include "VxWriteAll.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLogTag = "DOWNLOADER";
// Progress reaches the popup at most this often (plus the last chunk).
constexpr auto kProgressInterval = std::chrono::milliseconds(50);

// Upper-case digits are refused: the expected SHA-256 is defined as lower-case. An empty text
// fails for a length of 64, so the caller tests for "not given" first.
bool IsLowerHex(const std::string& aText, std::size_t aLength) {
  if (aText.size() != aLength) return false;
  for (const char c : aText) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string ReplaceVersion(std::string aText, const std::string& aVersion) {
  constexpr std::string_view kPlaceholder = "%VERSION%";
  std::size_t at = 0;
  while ((at = aText.find(kPlaceholder, at)) != std::string::npos) {
    aText.replace(at, kPlaceholder.size(), aVersion);
    // Continues behind the inserted text, so a version that itself holds the placeholder cannot
    // loop forever. "app-%VERSION%/lib" with "2.1": found at 4, nine characters replaced, the
    // search goes on at 7.
    at += aVersion.size();
  }
  return aText;
}

std::string TransferErrorText(int aCode) {
  switch (aCode) {
    case VX_SERVER_HTTP_ERROR:
      return "the server's reply is no HTTP reply";
    case VX_SERVER_NO_CONNECTION:
      return "no connection to the server";
    case VX_SERVER_TIMED_OUT:
      return "the server stopped answering";
    default:
      return "the transfer failed";
  }
}

}  // namespace

// An announced size of 64 MiB gives 67108864 + 1048576 (1/64) + 1048576 (headroom) = 69206016
// bytes; a size of 0 still leaves the headroom of 1048576.
std::uint64_t ArchiveBytesLimit(std::uint64_t aFileBytes) {
  return aFileBytes + aFileBytes / VX_FETCH_ARCHIVE_GROWTH_DIVISOR + VX_FETCH_ARCHIVE_HEADROOM;
}

// What the transfer thread needs of an item, copied on the GUI thread.
struct VxFetchQueue::Item {
  std::string mArchive;    // archive name without ".7z"
  std::string mShownName;  // shown while it downloads
  fs::path mFolder;        // where it is unpacked
  std::string mUrl;
  VxExpectedFile mExpected;
  // Lies in the same folder as the final file. RunTransfer, OnDownloaded and OnUnpacked all derive
  // the path here, so they agree on it.
  fs::path TempArchive() const {
    return mFolder / (std::string(VX_DOWNLOAD_ARCHIVE_PREFIX) + mArchive + std::string(VX_DOWNLOAD_ARCHIVE_SUFFIX));
  }
  fs::path FinalFile() const { return mFolder / mExpected.mName; }
};

// Filled once on the GUI thread and then shared as const with the transfer thread, so neither side
// needs a lock. The settings are copied in to keep the thread away from the queue's members.
struct VxFetchQueue::Job {
  Item mItem;
  VxFetchSettings mSettings;
};

VxFetchSettings::VxFetchSettings() {
  const VxServerLinkConfig link;
  mBaseAddress = link.mBaseAddress;
  mCaFile = link.mCaFile;
  mStallTimeout = link.mTimeout;
}

// The constructor has to be public for make_shared, while the name Passkey is private to the
// class. A queue must be held by a shared_ptr, since Self() relies on it.
std::shared_ptr<VxFetchQueue> VxFetchQueue::Create(VxFetchQueueOwner& aOwner, std::string aTitle,
                                                   VxFinishedCallback aOnFinished, VxFetchSettings aSettings) {
  return std::make_shared<VxFetchQueue>(Passkey{}, aOwner, std::move(aTitle), std::move(aOnFinished),
                                        std::move(aSettings));
}

// The poster is fetched once and kept, so a transfer thread gets a copy of it and never has to
// reach through mOwner.
VxFetchQueue::VxFetchQueue(Passkey, VxFetchQueueOwner& aOwner, std::string aTitle, VxFinishedCallback aOnFinished,
                           VxFetchSettings aSettings)
    : VxPersistable(),
      mOwner(aOwner),
      mTitle(std::move(aTitle)),
      mOnFinished(std::move(aOnFinished)),
      mSettings(std::move(aSettings)),
      mPoster(aOwner.GuiPoster()) {}

VxFetchQueue::~VxFetchQueue() = default;

// Throws std::bad_weak_ptr while no shared_ptr holds the queue yet, so it must not be called from
// the constructor.
std::shared_ptr<VxFetchQueue> VxFetchQueue::Self() {
  return std::static_pointer_cast<VxFetchQueue>(shared_from_this());
}

// The list is shared, not copied: the caller sees the "complete" marks that OnUnpacked sets. A
// refused argument leaves the former list in place.
void VxFetchQueue::SetItems(std::shared_ptr<VxJson> aItems) {
  if (!aItems || !aItems->is_array()) throw std::invalid_argument("the download items must be a list");
  mItems = std::move(aItems);
}

void VxFetchQueue::SetDestinationFolder(std::string aFolder) { mDestinationFolder = std::move(aFolder); }

void VxFetchQueue::SetVersionText(std::string aVersion) { mVersionText = std::move(aVersion); }

// Other kinds must be refused here, because DescribeItem treats whatever is not a library pack as
// an update file.
void VxFetchQueue::OpenPopup(int aKind) {
  if (aKind != VX_DOWNLOAD_LIBRARY_PACK && aKind != VX_DOWNLOAD_UPDATE_FILE) {
    throw std::invalid_argument("unknown download kind " + std::to_string(aKind));
  }
  mKind = aKind;
  const auto self = Self();
  VxDownloadPopupActions actions;
  actions.mPause = [self] { self->Pause(); };
  actions.mStart = [self] { self->StartNextDownload(); };
  actions.mFinish = [self] { self->Finish(); };
  mDisplay = mOwner.OpenDownloadPopup(mTitle, std::move(actions));
  // The owner may return no display; each use of mDisplay is guarded, and the downloads work the
  // same without one.
  if (mDisplay) mDisplay->EnableControls(true, false, false);
}

// Needs a dictionary; the caller checks that first. aOut is filled step by step, so after false it
// is only partly set and must be dropped. Each false return sets aWhy.
bool VxFetchQueue::DescribeItem(const VxJson& aItem, Item& aOut, std::string& aWhy) const {
  // A missing key and a value that is no text both read as "". For an update file, a "sha256" of
  // another type therefore ends in the same refusal as a missing one.
  const auto text = [&](const char* aKey) -> std::string {
    return aItem.contains(aKey) && aItem.at(aKey).is_string() ? aItem.at(aKey).get<std::string>() : std::string();
  };
  std::string subdir;
  if (mKind == VX_DOWNLOAD_LIBRARY_PACK) {
    aOut.mArchive = text("file");
    aOut.mExpected.mName = aOut.mArchive;
    aOut.mShownName = text("desc").empty() ? aOut.mArchive : text("desc");
  } else {
    aOut.mArchive = text("archive");
    aOut.mExpected.mName = text("name");
    aOut.mShownName = aOut.mArchive;
    // Tested apart from text(), which would turn a number here into "" and make it look like an
    // item without a subfolder.
    if (aItem.contains("subdir") && !aItem.at("subdir").is_string()) {
      aWhy = "its folder is no text";
      return false;
    }
    // The version goes in before FolderBelow looks at the path, so the text it brings is checked
    // along with the rest.
    subdir = ReplaceVersion(text("subdir"), mVersionText);
  }
  if (!IsPlainArchiveName(aOut.mArchive)) {
    aWhy = "its archive name \"" + aOut.mArchive + "\" is not plain";
    return false;
  }
  if (!IsPlainFileName(aOut.mExpected.mName)) {
    aWhy = "its file name \"" + aOut.mExpected.mName + "\" is not plain";
    return false;
  }
  const auto folder = FolderBelow(mDestinationFolder, subdir);
  // Also catches a queue whose destination folder was never set.
  if (mDestinationFolder.empty() || !folder) {
    aWhy = "its folder \"" + subdir + "\" is no folder below the destination";
    return false;
  }
  aOut.mFolder = *folder;

  // The file's own checks, when the item carries them (update entries always carry the SHA-256).
  aOut.mExpected.mMaxBytes = mSettings.mMaxFileBytes;
  if (aItem.contains("size")) {
    // Read as signed for the test: -1 taken straight as unsigned would become
    // 18446744073709551615. A number such as 12.0 is no integer and is refused too.
    if (!aItem.at("size").is_number_integer() || aItem.at("size").get<std::int64_t>() < 0) {
      aWhy = "its size is no whole number";
      return false;
    }
    aOut.mExpected.mSize = aItem.at("size").get<std::uint64_t>();
  }
  aOut.mExpected.mCrc = text("crc");
  aOut.mExpected.mSha256 = text("sha256");
  if (!aOut.mExpected.mSha256.empty() && !IsLowerHex(aOut.mExpected.mSha256, 64)) {
    aWhy = "its SHA-256 is malformed";
    return false;
  }
  if (mKind == VX_DOWNLOAD_UPDATE_FILE && aOut.mExpected.mSha256.empty()) {
    aWhy = "it has no SHA-256";
    return false;
  }
  if (aItem.contains("executable")) {
    if (!aItem.at("executable").is_boolean()) {
      aWhy = "its executable flag is no truth value";
      return false;
    }
    aOut.mExpected.mExecutable = aItem.at("executable").get<bool>();
  }
  aOut.mUrl = mSettings.mBaseAddress + (mKind == VX_DOWNLOAD_LIBRARY_PACK ? "/library/" : "/update/files/") +
              aOut.mArchive + ".7z";
  return true;
}

// Called by the start control and by OnUnpacked after each finished item. Once Finish has
// reported, it does nothing more.
void VxFetchQueue::StartNextDownload() {
  if (mDownloading) {
    print_("A download is running: start ignored", kLogTag);
    return;
  }
  if (mReported) return;
  print_("START", kLogTag);
  std::size_t index = 0;
  // The presence of the key counts, not its value. An entry that is no dictionary stops the search
  // as well, so that it is reported below instead of being passed over.
  for (; index < mItems->size(); ++index) {
    const VxJson& item = mItems->at(index);
    if (!item.is_object() || !item.contains("complete")) break;
  }
  // An empty list ends here at once (0 == 0). An empty dictionary counts as the end too, and
  // entries behind it are not fetched. The size test comes first to keep at(index) in range.
  if (index == mItems->size() || (mItems->at(index).is_object() && mItems->at(index).empty())) {
    mCurrentItem = VxJson::object();
    ShowEndOfList();
    return;
  }
  mCurrentItem = mItems->at(index);
  mDone = false;
  if (mDisplay) mDisplay->EnableControls(false, true, false);

  Item item;
  std::string why;
  // The type test must stay in front of DescribeItem. The reason is still empty afterwards only
  // when that test failed.
  if (!mCurrentItem.is_object() || !DescribeItem(mCurrentItem, item, why)) {
    if (why.empty()) why = "it is no dictionary";
    print_red("Item " + std::to_string(index + 1) + " cannot be downloaded: " + why, kLogTag);
    Fail(VX_FETCH_ITEM_INVALID, "The download list holds an item that cannot be downloaded! Please try again later.");
    return;
  }
  std::error_code ec;
  // The link test follows the making of the folders, so that it sees the path as it now stands on
  // disk.
  if (!VxMakeOwnFolders(item.mFolder, ec) || PathBelowHasLink(mDestinationFolder, item.mFolder)) {
    Fail(VX_FETCH_FOLDER_NOT_CREATED,
         "Operation failed while attempting to create folder " + item.mFolder.string() + "! Please try again later.");
    return;
  }
  if (mDisplay) {
    mDisplay->ShowItemText("Downloading: [color=#ffdd00]" + item.mShownName + "[/color]");
    mDisplay->ShowStatusText("Status: [color=#ff9900]Downloading[/color]");
    mDisplay->ShowItemProgress(0.0);
  }
  print_("URL: " + item.mUrl, kLogTag);

  auto job = std::make_shared<Job>();
  job->mItem = std::move(item);
  job->mSettings = mSettings;
  mJob = job;
  mJobIndex = index;
  // Set before the thread starts. Its steps run later on this same GUI thread, so none of them can
  // find the flag still false.
  mDownloading = true;
  std::thread(&VxFetchQueue::RunTransfer, Self(), std::shared_ptr<const Job>(job), mPoster).detach();
}

// Past its start it ends by posting one closing step: OnRequestFailed, OnServerRefused or
// OnUnpacked. A new early return must post one too, or mDownloading stays true and the queue
// stands still.
void VxFetchQueue::RunTransfer(std::shared_ptr<VxFetchQueue> aQueue, const std::shared_ptr<const Job>& aJob,
                               VxGuiPoster aPoster) {
  const Item& item = aJob->mItem;
  // Each step carries its own reference to the queue, which therefore lives until the step has run
  // or been dropped, even if this thread has ended.
  const auto post = [&](std::function<void(VxFetchQueue&)> aStep) {
    aPoster([queue = aQueue, step = std::move(aStep)] { step(*queue); });
  };
  const fs::path temp = item.TempArchive();
  // Removes the archive, so it is for use after the open succeeded. When the open fails, the step
  // is posted without it, and whatever stands at that path is left alone.
  const auto failLocally = [&](const std::string& aError) {
    ::unlink(temp.c_str());
    post([aError](VxFetchQueue& q) { q.OnRequestFailed(aError); });
  };
  const auto cannotWrite = [&](int aError) {
    return "the temporary archive " + temp.filename().string() +
           " cannot be written: " + WriteFailureText(aError, item.mFolder);
  };

  // The archive is written where it is unpacked; a link in its place is not followed.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    const std::string error = cannotWrite(errno);
    post([error](VxFetchQueue& q) { q.OnRequestFailed(error); });
    return;
  }
  // Locked while this download uses it, so that another start of the program never takes it for a
  // leftover (RemoveStaleDownloadFiles).
  ::flock(fd, LOCK_EX);
  // No more than the item's file (as its item announces it, else the largest) in an archive.
  const std::uint64_t limit =
      ArchiveBytesLimit(std::min(item.mExpected.mSize.value_or(item.mExpected.mMaxBytes), item.mExpected.mMaxBytes));
  std::uint64_t written = 0;
  int writeError = 0;
  bool tooLarge = false;
  // One interval in the past, so that the first chunk is reported at once.
  auto lastProgress = std::chrono::steady_clock::now() - kProgressInterval;
  VxDownloadSink sink;
  sink.mWrite = [&](const char* aData, std::size_t aBytes) {
    // Tested before writing, so the file never grows past the limit. With a limit of 69206016 and
    // 69200000 bytes written, a chunk of 16384 would make 69216384 and is refused whole.
    if (written + aBytes > limit) {
      tooLarge = true;
      return false;
    }
    if (!VxWriteAll(fd, aData, aBytes)) {
      // Saved at once, since later calls may overwrite errno.
      writeError = errno;
      return false;
    }
    written += aBytes;
    return true;
  };
  sink.mProgress = [&](std::uint64_t aReceived, std::uint64_t aTotal) {
    const auto now = std::chrono::steady_clock::now();
    // A call 20 ms after the last report is dropped, unless it completes the total; without that
    // exception the bar could stop short of the end.
    if (now - lastProgress < kProgressInterval && aReceived != aTotal) return;
    lastProgress = now;
    post([aReceived, aTotal](VxFetchQueue& q) { q.OnProgress(aReceived, aTotal); });
  };
  VxTransferSettings settings{aJob->mSettings.mStallTimeout, aJob->mSettings.mCaFile,
                              aJob->mSettings.mWholeTransferLimit};
  settings.mLeastBytes = aJob->mSettings.mLeastBytesPerSpan;
  settings.mLeastBytesSpan = aJob->mSettings.mLeastBytesSpan;
  // The same limit as the sink's own count; whichever notices first, the result is handled as one
  // case below.
  settings.mMaxBodyBytes = limit;
  VxServerReply reply;
  {
    VxServerTransfer transfer;
    reply = transfer.GetToSink(item.mUrl, settings, sink);
  }
  // Only remembered here: a flush error matters just for a complete archive, and the causes
  // checked before it say more about what went wrong.
  const int flushError = ::fsync(fd) == 0 ? 0 : errno;
  // The descriptor (and its lock) stays open until the archive is unpacked.
  struct Closer {
    // Closes the descriptor on each return from here on. Between the open and this point there
    // must be no return, or the descriptor and its lock would leak.
    int mFd;
    ~Closer() { ::close(mFd); }
  } closer{fd};
  const auto serverFailed = [&](const std::string& aWhy) {
    ::unlink(temp.c_str());
    post([aWhy](VxFetchQueue& q) { q.OnServerRefused(aWhy); });
  };
  // The sink's own reasons come first: when it stops the transfer, the reply may carry an error as
  // well, which would hide the real cause. The status is looked at only once the transfer itself
  // went well.
  if (tooLarge || reply.mTooLarge) {
    return failLocally("the archive is larger than " + std::to_string(limit) + " bytes");
  }
  if (writeError != 0) return failLocally(cannotWrite(writeError));
  if (reply.mTooSlow) {
    return serverFailed("less than " + std::to_string(settings.mLeastBytes) + " bytes came in " +
                        std::to_string(settings.mLeastBytesSpan.count()) + " ms");
  }
  if (reply.mError != 0) return failLocally(TransferErrorText(reply.mError));
  if (reply.mStatus != 200) return serverFailed("HTTP " + std::to_string(reply.mStatus));
  if (flushError != 0) return failLocally(cannotWrite(flushError));

  // Posted before the unpacking, so the popup shows the finished download meanwhile. mDownloading
  // stays true until OnUnpacked or Fail.
  post([](VxFetchQueue& q) { q.OnDownloaded(); });
  VxUnpackResult result = UnpackExpectedFile(temp, item.mFolder, item.mExpected);
  // An archive that fails its unpacking is of no further use: it goes at once.
  if (result.mCode != 0) ::unlink(temp.c_str());
  // The result takes the private folder's lock along, so the folder stays locked until the GUI
  // thread has renamed the file out of it.
  post([result = std::move(result)](VxFetchQueue& q) { q.OnUnpacked(result); });
}

void VxFetchQueue::OnProgress(std::uint64_t aReceived, std::uint64_t aTotal) {
  if (!mDownloading || !mDisplay) return;
  // 256 of 1024 bytes give 25.0; a total of 0 must not be divided by.
  mDisplay->ShowItemProgress(aTotal > 0 ? static_cast<double>(aReceived) / static_cast<double>(aTotal) * 100.0 : 0.0);
}

void VxFetchQueue::OnDownloaded() {
  print_("File download complete", kLogTag);
  print_("Download of " + mJob->mItem.mArchive + ".7z has finished!", kLogTag);
  std::size_t done = 0;
  for (const VxJson& item : *mItems) {
    if (item.is_object() && item.contains("complete")) ++done;
  }
  if (mDisplay) {
    mDisplay->ShowItemProgress(100.0);
    // The running item has no mark yet, hence the + 1: with one of four items complete, the bar
    // goes to 50.
    mDisplay->ShowListProgress(static_cast<double>(done + 1) / static_cast<double>(mItems->size()) * 100.0);
  }
  print_("Decompressing " + mJob->mItem.TempArchive().string(), kLogTag);
}

void VxFetchQueue::OnUnpacked(const VxUnpackResult& aResult) {
  const Item& item = mJob->mItem;
  const std::string tempName = item.TempArchive().filename().string();
  const std::string finalName = item.mExpected.mName;
  switch (aResult.mCode) {
    case 0:
      break;
    case VX_FETCH_UNPACK_IO_FAILED:
      print_red("IOError: " + aResult.mDetail, kLogTag);
      return Fail(aResult.mCode,
                  "Unable to decompress archive named " + tempName + " in destination folder! Please try again.");
    case VX_FETCH_NOT_7Z:
      print_red("Bad 7z: " + aResult.mDetail, kLogTag);
      return Fail(aResult.mCode,
                  "Unable to decompress archive named " + tempName + " in destination folder! Please try again.");
    case VX_FETCH_FILE_NOT_FOUND:
      print_red("Decompressed file not OK: " + aResult.mDetail, kLogTag);
      return Fail(aResult.mCode,
                  "Unable to find decompressed file named " + finalName + " in destination folder! Please try again.");
    case VX_FETCH_ARCHIVE_UNSAFE:
      print_red("Archive refused: " + aResult.mDetail, kLogTag);
      return Fail(aResult.mCode, "The archive named " + tempName + " holds more than the file named " + finalName +
                                     "! Please try again later.");
    default:
      print_red("Decompressed file not OK: " + aResult.mDetail, kLogTag);
      return Fail(aResult.mCode,
                  "The decompressed file named " + finalName + " is not the expected file! Please try again later.");
  }

  const fs::path finalPath = item.FinalFile();
  std::error_code ec;
  // Looks at the entry itself, so a link with a missing target counts as existing. It has to be
  // asked before the rename, and it also chooses the failure code if that fails.
  const bool existed = fs::exists(fs::symlink_status(finalPath, ec));
  if (existed) {
    print_("File " + finalPath.string() + " exists!", kLogTag);
    print_("Replacing existing file: " + finalPath.string(), kLogTag);
  }
  // The checked file takes the place of the old one at once: a failure before leaves the old one.
  fs::rename(aResult.mUnpackedFile, finalPath, ec);
  // Runs whether or not the rename worked; after a failure it takes the unpacked file away too. ec
  // still holds the rename's result.
  RemoveUnpackFolder(aResult);
  if (ec) {
    print_red("Renaming failed: " + ec.message(), kLogTag);
    if (existed) {
      return Fail(VX_FETCH_OLD_FILE_NOT_REPLACED, "Unable to delete old file named " + finalName +
                                                      " in destination folder! Please delete manually and try again.");
    }
    return Fail(VX_FETCH_UNPACK_IO_FAILED,
                "Unable to decompress archive named " + tempName + " in destination folder! Please try again.");
  }
  if (fs::exists(fs::symlink_status(item.TempArchive(), ec))) {
    print_("Deleting TEMP " + item.TempArchive().string(), kLogTag);
    if (!fs::remove(item.TempArchive(), ec) || ec) {
      return Fail(VX_FETCH_ARCHIVE_NOT_DELETED, "Unable to delete archive named " + tempName +
                                                    " in destination folder! Please delete manually and try again.");
    }
  }
  // Set last, once the file is in place and the archive is gone, because this mark makes
  // StartNextDownload pass the item over. The range is checked again since the caller shares the
  // list.
  if (mJobIndex < mItems->size() && mItems->at(mJobIndex).is_object()) (*mItems)[mJobIndex]["complete"] = true;
  // Must be cleared first, or the next start would be ignored. That call can replace mJob, into
  // which item refers, so item must not be used after it.
  mDownloading = false;
  StartNextDownload();
}

// Shows the same text as OnRequestFailed; only the code and the log line tell the two apart.
void VxFetchQueue::OnServerRefused(const std::string& aWhy) {
  print_red("Server Failure (" + aWhy + ")", kLogTag);
  Fail(VX_FETCH_SERVER_REFUSED,
       "Operation failed while downloading " + mJob->mItem.mArchive + ".7z! Please try again later.");
}

void VxFetchQueue::OnRequestFailed(const std::string& aError) {
  print_red("Error : " + aError, kLogTag);
  Fail(VX_FETCH_REQUEST_FAILED,
       "Operation failed while downloading " + mJob->mItem.mArchive + ".7z! Please try again later.");
}

// Does not report to the owner: setting mDone merely allows Finish to do so. It is set even
// without a display.
void VxFetchQueue::ShowEndOfList() {
  mDone = true;
  if (!mDisplay) return;
  mDisplay->ShowItemText("No more downloads");
  mDisplay->EnableControls(false, false, true);
  mDisplay->ShowStatusText("Status: [color=#dddd00]Success! Click 'Finish' to continue.[/color]");
}

// The state is settled before the callback runs, so the owner may query the queue from inside it.
// The failed item has no mark, so another StartNextDownload would try it again.
void VxFetchQueue::Fail(int aCode, const std::string& aText) {
  mDownloading = false;
  mDone = false;
  if (mDisplay) mDisplay->EnableControls(false, false, false);
  if (mOnFinished) mOnFinished(aCode, aText);
}

// A running transfer goes on unaffected.
void VxFetchQueue::Pause() { print_("Pause", kLogTag); }

void VxFetchQueue::Finish() {
  if (!mDone || mDownloading) {
    print_("Finish ignored: the downloads are not complete", kLogTag);
    return;
  }
  if (mReported) return;
  // Set before the callback, so that a Finish called from within it cannot report twice.
  mReported = true;
  print_("Operation Successful", kLogTag);
  if (mOnFinished) mOnFinished(0, "OK");
}
