/*
 * Lets a test drive a download queue without a real GUI and prepares the files, archives and
 * digests it is compared with. Work posted from other threads is collected under a lock in state
 * shared with the poster, and runs on the test's thread when the loop is pumped. A queue run
 * presses the stored popup actions and pumps until an outcome is reported or the list is done, so
 * the popup must have been opened first. The file helpers build their input in scratch folders and
 * reduce a folder tree to a map that can be compared before and after an update.
 */
#include "VxFetchTestKit.h"

#include <unistd.h>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "VxFileDigest.h"

namespace fs = std::filesystem;

VxFakeGuiLoop::VxFakeGuiLoop() : mState(std::make_shared<State>()) {}

VxGuiPoster VxFakeGuiLoop::Poster() const {
  std::weak_ptr<State> weak = mState;
  // The weak pointer is locked for the whole call, so the state outlives the push even if the loop
  // is destroyed on another thread meanwhile.
  return [weak](std::function<void()> aTask) {
    if (const auto state = weak.lock()) {
      std::lock_guard lock(state->mLock);
      state->mTasks.push_back(std::move(aTask));
      state->mPosted.notify_all();
    }
  };
}

std::size_t VxFakeGuiLoop::RunPending() {
  std::deque<std::function<void()>> tasks;
  {
    std::lock_guard lock(mState->mLock);
    // Swapping the queue out lets the tasks run without the lock. A task that posts another one
    // would otherwise block on the mutex its own thread holds; its new task waits for the next
    // call.
    tasks.swap(mState->mTasks);
  }
  for (auto& task : tasks) task();
  return tasks.size();
}

bool VxFakeGuiLoop::RunUntil(const std::function<bool()>& aDone, std::chrono::milliseconds aTimeout) {
  // aDone may come true on another thread without a task being posted (a transfer that lets go of
  // the queue): it is looked at again every few milliseconds, and at once after a task is posted.
  constexpr auto kLookAgain = std::chrono::milliseconds(5);
  const auto end = std::chrono::steady_clock::now() + aTimeout;
  for (;;) {
    RunPending();
    // This comes before the time check, so even a timeout of zero runs the pending tasks once and
    // looks at the condition once.
    if (aDone()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) return false;
    std::unique_lock lock(mState->mLock);
    // The predicate catches a task posted between RunPending and taking the lock, which then ends
    // the wait at once. With 2 ms left the wait lasts at most about 2 ms, not 5.
    mState->mPosted.wait_until(lock, std::min(end, now + kLookAgain), [this] { return !mState->mTasks.empty(); });
  }
}

std::shared_ptr<VxDownloadDisplay> VxFakeFetchOwner::OpenDownloadPopup(const std::string& aTitle,
                                                                       VxDownloadPopupActions aActions) {
  mTitles.push_back(aTitle);
  mActions = std::move(aActions);
  mDisplay = std::make_shared<VxFakeDownloadDisplay>();
  return mDisplay;
}

int RunFetchQueue(VxFakeGuiLoop& aLoop, VxFakeFetchOwner& aOwner, VxFetchOutcome& aOutcome, VxFetchQueue& aQueue) {
  aOwner.mActions.mStart();
  aLoop.RunUntil([&] { return aOutcome.mResult.has_value() || aQueue.IsDone(); });
  // Finish is pressed only if the list ended without a report. The outcome is read right
  // afterwards without pumping again, so a report that is merely posted by this call would not be
  // seen.
  if (!aOutcome.mResult && aQueue.IsDone()) aOwner.mActions.mFinish();
  return aOutcome.mResult ? aOutcome.mResult->first : -1;
}

void WriteTestArchive(const fs::path& aArchive, const std::vector<VxTestArchiveEntry>& aEntries) {
  archive* writer = archive_write_new();
  archive_write_set_format_7zip(writer);
  if (archive_write_open_filename(writer, aArchive.c_str()) != ARCHIVE_OK) {
    archive_write_free(writer);
    throw std::runtime_error("cannot write " + aArchive.string());
  }
  for (const VxTestArchiveEntry& e : aEntries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.mPath.c_str());
    archive_entry_set_perm(entry, 0644);
    switch (e.mKind) {
      case VxTestArchiveEntry::Kind::File:
        archive_entry_set_filetype(entry, AE_IFREG);
        // The size has to be known before the header is written, because libarchive accepts no
        // more data for an entry than its header announced.
        archive_entry_set_size(entry, static_cast<la_int64_t>(e.mContent.size()));
        break;
      case VxTestArchiveEntry::Kind::Folder:
        archive_entry_set_filetype(entry, AE_IFDIR);
        archive_entry_set_perm(entry, 0755);
        break;
      case VxTestArchiveEntry::Kind::Symlink:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_symlink(entry, e.mTarget.c_str());
        break;
    }
    if (archive_write_header(writer, entry) != ARCHIVE_OK) {
      // The text belongs to the writer, so it is copied before the writer is freed.
      const std::string error = archive_error_string(writer) ? archive_error_string(writer) : "?";
      archive_entry_free(entry);
      archive_write_free(writer);
      throw std::runtime_error("cannot write the entry " + e.mPath + ": " + error);
    }
    if (e.mKind == VxTestArchiveEntry::Kind::File && !e.mContent.empty()) {
      archive_write_data(writer, e.mContent.data(), e.mContent.size());
    }
    archive_entry_free(entry);
  }
  // A 7z archive keeps its table of entries at the end, which is written on closing.
  archive_write_close(writer);
  archive_write_free(writer);
}

std::string TestArchiveBytes(const std::string& aName, const std::string& aContent) {
  VxScratchFolder folder;
  const fs::path path = folder.Path() / "a.7z";
  WriteTestArchive(path, {{aName, aContent}});
  // The bytes are read into the result before the scratch folder's destructor deletes the archive.
  return ReadTestFile(path);
}

void WriteTestFile(const fs::path& aPath, const std::string& aBytes, bool aExecutable) {
  fs::create_directories(aPath.parent_path());
  // The temporary stream is closed at the end of this statement, so the content is on file before
  // the permissions change.
  std::ofstream(aPath, std::ios::binary | std::ios::trunc) << aBytes;
  // This replaces the permissions outright, so they do not depend on the umask and snapshots stay
  // comparable.
  fs::permissions(aPath, aExecutable ? fs::perms(0755) : fs::perms(0644));
}

std::string ReadTestFile(const fs::path& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Sha256Of(const std::string& aBytes) {
  VxFileDigest digest;
  digest.Add(aBytes.data(), aBytes.size());
  return digest.Sha256Text();
}

std::string Crc32Of(const std::string& aBytes) {
  VxFileDigest digest;
  digest.Add(aBytes.data(), aBytes.size());
  return digest.CrcText();
}

std::map<std::string, std::string> SnapshotTree(const fs::path& aFolder) {
  std::map<std::string, std::string> tree;
  std::error_code ec;
  // With the error code a missing folder gives an empty map instead of an exception. Links to
  // folders are listed but not entered.
  for (auto it = fs::recursive_directory_iterator(aFolder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string relative = it->path().lexically_relative(aFolder).string();
    // The status of the link itself is needed here; following it would report the target and the
    // link branch would never be taken.
    const fs::file_status status = it->symlink_status();
    // The number is decimal: 0644 appears as 420 and 0755 as 493.
    const auto perms = std::to_string(static_cast<int>(status.permissions()));
    if (fs::is_symlink(status)) {
      tree[relative] = "link " + fs::read_symlink(it->path()).string();
    } else if (fs::is_directory(status)) {
      tree[relative] = "folder " + perms;
    } else {
      tree[relative] = "file " + perms + " " + Sha256Of(ReadTestFile(it->path()));
    }
  }
  return tree;
}

VxScratchFolder::VxScratchFolder() {
  static std::mt19937_64 gen{std::random_device{}()};
  // The process id keeps test programs running side by side apart, the random number the folders
  // within one program.
  mPath = fs::temp_directory_path() / ("vxfetch-" + std::to_string(::getpid()) + "-" + std::to_string(gen()));
  fs::create_directories(mPath);
}

VxScratchFolder::~VxScratchFolder() {
  std::error_code ec;
  // A test may have taken away the rights to this folder, which would stop the removal. Only mPath
  // itself gets them back, not the folders below it.
  fs::permissions(mPath, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(mPath, ec);
}
