// The phrase page's engine for tests: the notes are derived by a real composer on the current song of
// the song fake; the session draws come from mSessionSeed; the source renewals and note requests are
// recorded and answered with the values the test set.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "VxPhrasePort.h"
#include "VxUserSettingPorts.h"

class VxComposer;
class VxFakeCurrentSongPort;
class VxPcg64;

class VxFakePhrasePort : public VxPhrasePort, public VxMidiImportFolderPort {
 public:
  explicit VxFakePhrasePort(VxFakeCurrentSongPort& aSong) : mSong(aSong) {}

  // Counted in mRecomputes.
  int RecomputeDerivedNotes(const std::shared_ptr<VxPassage>& aPassage) override;
  int RecomputeDerivedNotes(const std::shared_ptr<VxPhrase>& aPhrase) override;
  std::int64_t DrawSessionNumber(std::int64_t aBelow) override;
  std::string GetMidiImportFolder() const override { return mMidiImportFolder; }
  void SetMidiImportFolder(const std::string& aFolder) override { mMidiImportFolder = aFolder; }
  // Recorded in mRenewals; answers mRenewalAnswer.
  std::pair<int, VxJson> RenewPhraseSources(const std::shared_ptr<VxPhrase>& aPhrase, int aWhich) override;
  // Recorded in mNoteRequests (any thread); answers mNoteAnswer.
  VxJson RequestPhraseNotes(const VxJson& aRequest) override;
  int ApplyPhraseNotes(const std::shared_ptr<VxPhrase>& aPhrase, const VxJson& aRecord) override;

  int mRecomputes = 0;
  std::int64_t mSessionSeed = 7;
  std::string mMidiImportFolder;
  std::vector<int> mRenewals;
  std::pair<int, VxJson> mRenewalAnswer{0, VxJson::array()};
  std::vector<VxJson> mNoteRequests;
  VxJson mNoteAnswer = VxJson::object();

 private:
  VxComposer& Composer();
  VxFakeCurrentSongPort& mSong;
  std::shared_ptr<VxComposer> mComposer;
  std::shared_ptr<VxPcg64> mSessionRandom;
  std::mutex mLock;
};
