// The exports for page tests: each export is recorded in the player log ("midi <path>", "audio <path>")
// and answered with the value the test set; the dialogs' folders as the test sets them.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "VxExportPort.h"
#include "VxUserSettingPorts.h"
#include "VxFakePlayerLog.h"

class VxFakeExportPort : public VxExportPort, public VxExportFoldersPort {
 public:
  explicit VxFakeExportPort(VxFakePlayerLog& aPlayer) : mPlayer(aPlayer) {}

  int ExportMidi(const std::string& aPath) override { return mPlayer.Record("midi " + aPath, mMidiExportResult); }
  // Keeps the options, calls mOnAudioExport, then (with mAudioExportUntilStopped) runs until the stop
  // token asks it to stop.
  int ExportAudio(const std::string& aPath, const VxJson& aOptions, std::stop_token aStop) override;
  std::string GetMidiExportFolder() const override { return mMidiExportFolder; }
  void SetMidiExportFolder(const std::string& aFolder) override { mMidiExportFolder = aFolder; }
  std::string GetAudioExportFolder() const override { return mAudioExportFolder; }
  void SetAudioExportFolder(const std::string& aFolder) override { mAudioExportFolder = aFolder; }

  // The options the audio exports were given, in order (any thread).
  std::vector<VxJson> AudioExportOptions() const;

  int mMidiExportResult = 0;
  std::atomic<int> mAudioExportResult{0};
  // Called by ExportAudio (worker thread) before it answers; may block or throw.
  std::function<void(const std::string&)> mOnAudioExport;
  // ExportAudio runs until its stop token asks it to stop, then answers this code.
  std::optional<int> mAudioExportUntilStopped;
  std::string mMidiExportFolder;
  std::string mAudioExportFolder;

 private:
  VxFakePlayerLog& mPlayer;
  mutable std::mutex mLock;
  std::vector<VxJson> mAudioOptions;
};
