// A track: one voice of a song. It holds the MIDI channel, three controller levels (volume rendered as
// controller 7, modulation as controller 1, expression as controller 11), its instrument reference
// (shared, possibly with other tracks, or none), name, kind, group and its audible and mute flags.
// -1 in the track number, first number, channel, controller levels and reserved value means "not set".
//
// Accessors (names do not describe the fields; the pairing is binding):
//   GetMixGroup / SetSequenceGroup          group                  "TG1"
//   GetTrackNumberLast / SetSoloNumber      track number           "NN1"
//   GetOriginalPasskey / SetNonceCode       first (kept) number    "ON1"
//   GetLibFragment / SetSynthSound          instrument reference   "II1" (only when present)
//   GetTrackIndexInt / SetAudioChannel      MIDI channel           "CC1"
//   GetTrDelay / SetModulationVal           volume (CC 7)          "VV1"
//   GetExpressionInt / SetExpressionVal     modulation (CC 1)      "MM1"
//   GetControlCCVal / SetStyleEquation      expression (CC 11)     "EE1"
//   GetTrackText / SetSoloName              name                   "NA1"
//   GetNextInt / SetBioType                 track kind             "TY1"
//   (no accessor)                           reserved value         "TA1"
//   GetAudible / SetLoadable                audible flag           "VI1"
//   GetVolumeOn / SetSoloTrack              mute flag (true = muted) "MM2"
// Saved map: "ID" and the keys above in this order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "VxInstrumentRef.h"
#include "VxPersistable.h"

// Largest MIDI channel a track may name (the channels of the system's largest synthesiser, 0..255),
// and largest controller level.
inline constexpr std::int64_t VX_TRACK_CHANNEL_MAX = 255;
inline constexpr std::int64_t VX_TRACK_CONTROLLER_MAX = 127;

class VxLane : public VxPersistable {
 public:
  VxLane();

  std::int64_t GetMixGroup() const { return mBandGroup; }
  void SetSequenceGroup(std::int64_t aGrpIDVal3) { mBandGroup = aGrpIDVal3; }
  std::int64_t GetTrackNumberLast() const { return mInteger; }
  void SetSoloNumber(std::int64_t aRadix) { mInteger = aRadix; }
  std::int64_t GetOriginalPasskey() const { return nMutateNote; }
  void SetNonceCode(std::int64_t aRadix) { nMutateNote = aRadix; }
  // The instrument reference itself, or null.
  const std::shared_ptr<VxInstrumentRef>& GetLibFragment() const { return mDummyIFace; }
  void SetSynthSound(std::shared_ptr<VxInstrumentRef> aInstrTime) { mDummyIFace = std::move(aInstrTime); }
  std::int64_t GetTrackIndexInt() const { return mRedirectPlay; }
  // The channel: -1 (not set) or 0..VX_TRACK_CHANNEL_MAX, else std::out_of_range and nothing changes.
  void SetAudioChannel(std::int64_t aListExpression);
  std::int64_t GetTrDelay() const { return mExpressionNb; }
  // The three controller levels: -1 (not set) or 0..127, else std::out_of_range and nothing changes.
  void SetModulationVal(std::int64_t aBigness);
  std::int64_t GetExpressionInt() const { return mMIDILVolume; }
  void SetExpressionVal(std::int64_t aPitchRegulateY);
  std::int64_t GetControlCCVal() const { return mTrackVolCopy; }
  void SetStyleEquation(std::int64_t aMaskTxt);
  const std::string& GetTrackText() const { return mMIDIChanText; }
  void SetSoloName(const std::string& aSolo) { mMIDIChanText = aSolo; }
  std::int64_t GetNextInt() const { return mTrModel; }
  void SetBioType(std::int64_t aCodeID) { mTrModel = aCodeID; }
  bool GetAudible() const { return mHidden; }
  void SetLoadable(bool aAllowed) { mHidden = aAllowed; }
  bool GetVolumeOn() const { return mIsMIDI; }
  void SetSoloTrack(bool aIsSolo) { mIsMIDI = aIsSolo; }

  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // Reads every key ("II1" only when present); channel and controller levels must lie in their ranges.
  // A defect raises VxLoadError and leaves the track as it was.
  int ReadSavedEntries(VxSavedReader& aIn) override;

 private:
  std::int64_t mBandGroup = 0;
  std::int64_t mInteger = -1;
  std::int64_t nMutateNote = -1;
  std::shared_ptr<VxInstrumentRef> mDummyIFace;
  std::int64_t mRedirectPlay = -1;
  std::int64_t mExpressionNb = -1;
  std::int64_t mMIDILVolume = -1;
  std::int64_t mTrackVolCopy = -1;
  std::string mMIDIChanText;
  std::int64_t mTrModel;
  std::int64_t mLastTick = -1;
  bool mHidden = true;
  bool mIsMIDI = false;
};
