// Helpers of the download and update tests: a GUI thread that the test pumps, an owner and popup that
// record what the download queue shows, 7z archives of any content (hostile ones too), and snapshots
// of folder trees.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "VxFetchQueue.h"

// The GUI thread of a test: posted tasks run when the test pumps them, on the test's thread.
class VxFakeGuiLoop {
 public:
  VxFakeGuiLoop();
  // A poster into this loop; it stays safe to call after the loop is gone (tasks are then dropped).
  VxGuiPoster Poster() const;
  // Runs posted tasks until aDone() holds (checked after each task and every few milliseconds) or the
  // time is up; true when it held.
  bool RunUntil(const std::function<bool()>& aDone, std::chrono::milliseconds aTimeout = std::chrono::seconds(30));
  // Runs the tasks posted so far.
  std::size_t RunPending();

 private:
  struct State {
    std::mutex mLock;
    std::condition_variable mPosted;
    std::deque<std::function<void()>> mTasks;
  };
  std::shared_ptr<State> mState;
};

// What the download popup was told.
class VxFakeDownloadDisplay : public VxDownloadDisplay {
 public:
  void ShowItemText(const std::string& aText) override { mItemTexts.push_back(aText); }
  void ShowStatusText(const std::string& aText) override { mStatusTexts.push_back(aText); }
  void ShowListProgress(double aPercent) override { mListProgress.push_back(aPercent); }
  void ShowItemProgress(double aPercent) override { mItemProgress.push_back(aPercent); }
  void EnableControls(bool aStart, bool aTime, bool aFinish) override { mControls = {aStart, aTime, aFinish}; }

  struct Controls {
    bool mStart = false;
    bool mPause = false;
    bool mFinish = false;
    bool operator==(const Controls&) const = default;
  };
  std::vector<std::string> mItemTexts;
  std::vector<std::string> mStatusTexts;
  std::vector<double> mListProgress;
  std::vector<double> mItemProgress;
  Controls mControls;
};

// The owner of a queue: opens the fake popup and keeps its actions (as the popup's buttons would).
class VxFakeFetchOwner : public VxFetchQueueOwner {
 public:
  explicit VxFakeFetchOwner(const VxFakeGuiLoop& aLoop) : mPoster(aLoop.Poster()) {}
  std::shared_ptr<VxDownloadDisplay> OpenDownloadPopup(const std::string& aTitle,
                                                       VxDownloadPopupActions aActions) override;
  VxGuiPoster GuiPoster() override { return mPoster; }
  // Closes the popup: drops its actions (and with them the queue, unless a transfer holds it).
  void ClosePopup() { mActions = {}; }

  VxGuiPoster mPoster;
  std::vector<std::string> mTitles;
  VxDownloadPopupActions mActions;
  std::shared_ptr<VxFakeDownloadDisplay> mDisplay;
};

// The outcome a queue reported to its owner.
struct VxFetchOutcome {
  std::optional<std::pair<int, std::string>> mResult;
  VxFetchQueue::VxFinishedCallback Callback() {
    return [this](int aCode, const std::string& aText) { mResult = std::pair{aCode, aText}; };
  }
};

// Runs a queue whose popup is open: start, pump until it reports or shows the end of the list, finish.
// Returns the reported code (-1 when nothing was reported in time).
int RunFetchQueue(VxFakeGuiLoop& aLoop, VxFakeFetchOwner& aOwner, VxFetchOutcome& aOutcome, VxFetchQueue& aQueue);

// ---- 7z archives ----
struct VxTestArchiveEntry {
  enum class Kind { File, Folder, Symlink };  // (7z keeps no hard links)
  VxTestArchiveEntry(std::string aPath, std::string aContent, Kind aKind = Kind::File, std::string aTarget = {})
      : mPath(std::move(aPath)), mContent(std::move(aContent)), mKind(aKind), mTarget(std::move(aTarget)) {}
  std::string mPath;
  std::string mContent;  // a file's bytes
  Kind mKind;
  std::string mTarget;  // a link's target
};
void WriteTestArchive(const std::filesystem::path& aArchive, const std::vector<VxTestArchiveEntry>& aEntries);
// The bytes of a 7z archive holding one file.
std::string TestArchiveBytes(const std::string& aName, const std::string& aContent);

// ---- Files ----
void WriteTestFile(const std::filesystem::path& aPath, const std::string& aBytes, bool aExecutable = false);
std::string ReadTestFile(const std::filesystem::path& aPath);
std::string Sha256Of(const std::string& aBytes);
std::string Crc32Of(const std::string& aBytes);
// Every entry below a folder (relative path -> kind, permissions and content; links by target).
std::map<std::string, std::string> SnapshotTree(const std::filesystem::path& aFolder);

// A fresh folder below the system's temporary folder, removed with the object.
class VxScratchFolder {
 public:
  VxScratchFolder();
  ~VxScratchFolder();
  VxScratchFolder(const VxScratchFolder&) = delete;
  VxScratchFolder& operator=(const VxScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return mPath; }

 private:
  std::filesystem::path mPath;
};
