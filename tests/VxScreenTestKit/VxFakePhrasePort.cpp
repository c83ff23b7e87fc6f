/*
 * Note derivation and refits run through one real composer, created on first use, while renewals
 * and note requests are only recorded and given preset answers.
 */
#include "VxFakePhrasePort.h"

#include "VxComposer.h"
#include "VxFakeCurrentSongPort.h"
#include "VxRandom.h"
#include "VxTune.h"

VxComposer& VxFakePhrasePort::Composer() {
  if (!mComposer) mComposer = std::make_shared<VxComposer>();
  // A test can swap mSong between calls, so each use compares the pointers and rebinds the
  // composer when they differ.
  if (mComposer->GetSong() != mSong.mSong) mComposer->SetSong(mSong.mSong);
  return *mComposer;
}

int VxFakePhrasePort::RecomputeDerivedNotes(const std::shared_ptr<VxPassage>& aPassage) {
  ++mRecomputes;
  return Composer().RecomputeFrom(aPassage);
}

int VxFakePhrasePort::RecomputeDerivedNotes(const std::shared_ptr<VxPhrase>& aPhrase) {
  ++mRecomputes;
  return Composer().RecomputeFrom(aPhrase);
}

std::int64_t VxFakePhrasePort::DrawSessionNumber(std::int64_t aBelow) {
  // Seeded at the first draw only: later changes to mSessionSeed have no effect, and further draws
  // continue the same sequence.
  if (!mSessionRandom) mSessionRandom = std::make_shared<VxPcg64>(mSessionSeed);
  return mSessionRandom->Integers(0, aBelow);
}

std::pair<int, VxJson> VxFakePhrasePort::RenewPhraseSources(const std::shared_ptr<VxPhrase>&, int aWhich) {
  mRenewals.push_back(aWhich);
  return mRenewalAnswer;
}

VxJson VxFakePhrasePort::RequestPhraseNotes(const VxJson& aRequest) {
  {
    std::lock_guard<std::mutex> guard(mLock);
    mNoteRequests.push_back(aRequest);
  }
  return mNoteAnswer;
}

int VxFakePhrasePort::ApplyPhraseNotes(const std::shared_ptr<VxPhrase>& aPhrase, const VxJson& aRecord) {
  return Composer().ApplyRefitRecord(aPhrase, aRecord);
}
