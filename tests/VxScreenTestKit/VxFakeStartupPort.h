// Start-up for page tests: the preparations answer what the test set and record what they were given
// (any thread).
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "VxStartupPort.h"
#include "VxUserSettingPorts.h"

class VxFakeStartupPort : public VxStartupPort, public VxUserSettingsFilePort {
 public:
  int PrepareDataFolder(const std::string& /*aFolder*/) override { return mDataFolderResult.load(); }
  void SetDataFolder(const std::string& aFolder) override {
    std::lock_guard<std::mutex> guard(mLock);
    mDataFolder = aFolder;
  }
  std::string GetDataFolder() const override {
    std::lock_guard<std::mutex> guard(mLock);
    return mDataFolder;
  }
  // Recorded in LoadedSettings / SavedSettings; both answer 0.
  int LoadUserSettings(const std::string& aPath) override { return Note(mLoaded, aPath); }
  int SaveUserSettings(const std::string& aPath) override { return Note(mSaved, aPath); }
  // Counted in mManagerPreparations; keeps the callback in mMidiInput.
  int PrepareManagers(VxScreenMidiInput aMidiInput) override {
    ++mManagerPreparations;
    mMidiInput = std::move(aMidiInput);
    return mManagersResult.load();
  }
  int LoadNewsCache() override { return mNewsLoadResult.load(); }

  // Settings files loaded and saved, in order (any thread).
  std::vector<std::string> LoadedSettings() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mLoaded;
  }
  std::vector<std::string> SavedSettings() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mSaved;
  }

  std::atomic<int> mDataFolderResult{0};
  std::atomic<int> mManagersResult{0};
  std::atomic<int> mNewsLoadResult{0};
  std::atomic<int> mManagerPreparations{0};
  VxScreenMidiInput mMidiInput;  // the callback handed to PrepareManagers (read after the task ended)

 private:
  int Note(std::vector<std::string>& aFiles, const std::string& aPath) {
    std::lock_guard<std::mutex> guard(mLock);
    aFiles.push_back(aPath);
    return 0;
  }
  mutable std::mutex mLock;
  std::string mDataFolder;
  std::vector<std::string> mLoaded;
  std::vector<std::string> mSaved;
};
