/*
 * An audio export stores its options, runs the test's hook, may wait for a stop request, and only
 * then logs the path.
 */
#include "VxFakeExportPort.h"

#include <chrono>
#include <thread>

int VxFakeExportPort::ExportAudio(const std::string& aPath, const VxJson& aOptions, std::stop_token aStop) {
  {
    std::lock_guard<std::mutex> guard(mLock);
    mAudioOptions.push_back(aOptions);
  }
  // Runs with mLock released, so a hook can block or read AudioExportOptions without deadlock.
  if (mOnAudioExport) mOnAudioExport(aPath);
  if (mAudioExportUntilStopped) {
    while (!aStop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return mPlayer.Record("audio " + aPath, *mAudioExportUntilStopped);
  }
  return mPlayer.Record("audio " + aPath, mAudioExportResult.load());
}

std::vector<VxJson> VxFakeExportPort::AudioExportOptions() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mAudioOptions;
}
