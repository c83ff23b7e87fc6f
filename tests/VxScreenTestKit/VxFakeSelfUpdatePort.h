// The self-update for page tests: each step records its name (and the manifest step its inputs) and
// answers the code the test set; the shown texts are kept as the page sets them; the switch answers
// VX_UPDATE_MANIFEST_NOT_TAKEN unless the test sets another code (any thread).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "VxSelfUpdate.h"
#include "VxSelfUpdatePort.h"

class VxFakeSelfUpdatePort : public VxSelfUpdatePort {
 public:
  std::string StepText() const override {
    std::lock_guard<std::mutex> guard(mLock);
    return mStepText;
  }
  void SetStepText(const std::string& aText) override {
    std::lock_guard<std::mutex> guard(mLock);
    mStepText = aText;
  }
  std::string CurrentFileText() const override { return "<No operation>"; }
  double CopyProgress() const override { return 0.0; }
  // Keeps the folder, the builds and the versions as "<folder> <running build> <running version> <newest
  // build> <newest version>" in the steps.
  int TakeUpdateManifest(const std::string& aAppFolder, std::int64_t aRunningBuild, const std::string& aRunningVersion,
                         std::int64_t aNewestBuild, const std::string& aNewestVersion,
                         const VxJson& /*aManifest*/) override {
    mAppFolder = aAppFolder;
    mNewestVersion = aNewestVersion;
    return Step("manifest " + aAppFolder + " " + std::to_string(aRunningBuild) + " " + aRunningVersion + " " +
                    std::to_string(aNewestBuild) + " " + aNewestVersion,
                mManifestResult.load());
  }
  int MakeNewVersionFolder() override { return Step("folder", mFolderResult.load()); }
  int CopyUnchangedFiles() override { return Step("copy", mCopyResult.load()); }
  std::shared_ptr<VxJson> DownloadList() const override { return mDownloadList; }
  const std::string& AppFolder() const override { return mAppFolder; }
  const std::string& NewestVersion() const override { return mNewestVersion; }
  int SwitchCurrentVersion() override { return Step("switch", mSwitchResult.load()); }

  // The steps run so far, in order.
  std::vector<std::string> Steps() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mSteps;
  }

  std::atomic<int> mManifestResult{0};
  std::atomic<int> mFolderResult{0};
  std::atomic<int> mCopyResult{0};
  std::atomic<int> mSwitchResult{VX_UPDATE_MANIFEST_NOT_TAKEN};
  std::shared_ptr<VxJson> mDownloadList = std::make_shared<VxJson>(VxJson::array());

 private:
  int Step(std::string aStep, int aResult) {
    std::lock_guard<std::mutex> guard(mLock);
    mSteps.push_back(std::move(aStep));
    return aResult;
  }

  mutable std::mutex mLock;
  std::string mStepText = "Standby";
  std::string mAppFolder;
  std::string mNewestVersion;
  std::vector<std::string> mSteps;
};
