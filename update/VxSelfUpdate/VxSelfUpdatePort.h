// The self-update as the main screen's update offer drives it: the steps that prepare a newer version's
// folder (on the update task's worker), what the progress popup shows meanwhile, and the switch to the
// new version once its files are downloaded (GUI thread). VxSelfUpdate implements it; tests use a fake
// (tests/VxScreenTestKit).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "VxJsonText.h"

class VxSelfUpdatePort {
 public:
  virtual ~VxSelfUpdatePort() = default;

  // ---- What the update progress popup shows (any thread) ----
  virtual std::string StepText() const = 0;
  virtual void SetStepText(const std::string& aText) = 0;
  // The file being handled.
  virtual std::string CurrentFileText() const = 0;
  // Progress of the copy step in percent, 0.0 to 100.0.
  virtual double CopyProgress() const = 0;

  // ---- The steps, each only after the one before returned 0 (worker) ----
  // Keeps the inputs of an update and checks the manifest: 0 or the failure's code.
  virtual int TakeUpdateManifest(const std::string& aAppFolder, std::int64_t aRunningBuild,
                                 const std::string& aRunningVersion, std::int64_t aNewestBuild,
                                 const std::string& aNewestVersion, const VxJson& aManifest) = 0;
  // Makes sure the new version's folder exists: 0 or the failure's code.
  virtual int MakeNewVersionFolder() = 0;
  // Copies the unchanged files into the new version's folders and lists the others for download: 0 or
  // the first failure's code.
  virtual int CopyUnchangedFiles() = 0;

  // ---- After the preparation (GUI thread) ----
  // The files to download (a list of dictionaries the download queue marks).
  virtual std::shared_ptr<VxJson> DownloadList() const = 0;
  // The installation folder and the new version's text that the manifest taken named.
  virtual const std::string& AppFolder() const = 0;
  virtual const std::string& NewestVersion() const = 0;
  // Makes the new version the one that starts: 0 or the failure's code.
  virtual int SwitchCurrentVersion() = 0;
};
