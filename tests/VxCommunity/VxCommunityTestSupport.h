// Shared helpers of the community cache tests: a hand-moved monotonic clock, the capture of reported
// site codes and a temporary folder.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "VxJsonText.h"
#include "VxLog.h"
#include "VxStampedList.h"

// A clock that stands still until a test moves it.
class FakeClock {
 public:
  VxStampClock Function() {
    auto now = mNow;
    return [now] { return *now; };
  }
  void Advance(std::chrono::milliseconds aStep) { *mNow += aStep; }
  void AdvanceSeconds(std::int64_t aSeconds) { Advance(std::chrono::seconds(aSeconds)); }
  VxStampTime Now() const { return *mNow; }

 private:
  std::shared_ptr<VxStampTime> mNow = std::make_shared<VxStampTime>(std::chrono::hours(1000));
};

// Collects the codes of everything reported through ReportError (failed checks included) while alive.
class ReportedCodes {
 public:
  ReportedCodes() {
    SetMessageCallback([this](const std::string&, const std::string& aText, std::int64_t aCode, const std::string&,
                              const std::string&, std::int64_t) {
      std::lock_guard<std::mutex> guard(mLock);
      mCodes.push_back(aCode);
      mTexts.push_back(aText);
    });
  }
  ~ReportedCodes() { SetMessageCallback(nullptr); }
  std::vector<std::int64_t> Take() {
    std::lock_guard<std::mutex> guard(mLock);
    auto out = std::move(mCodes);
    mCodes.clear();
    mTexts.clear();
    return out;
  }
  std::vector<std::string> Texts() {
    std::lock_guard<std::mutex> guard(mLock);
    return mTexts;
  }

 private:
  std::mutex mLock;
  std::vector<std::int64_t> mCodes;
  std::vector<std::string> mTexts;
};

// A fresh folder below the system's temporary folder, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    mPath = std::filesystem::temp_directory_path() /
            ("vxcommunity-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(mPath);
  }
  ~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(mPath, error);
  }
  const std::filesystem::path& Path() const { return mPath; }
  std::string Str() const { return mPath.string(); }

 private:
  std::filesystem::path mPath;
};

// A record list from JSON text (dictionaries only).
inline VxServerRecordListPtr Records(const char* aJsonText) { return VxMakeRecordList(ParseJsonText(aJsonText)); }
