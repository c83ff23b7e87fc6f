#include "VxLane.h"

#include <stdexcept>

#include "VxConstants.h"

namespace {

std::int64_t CheckedLevel(std::int64_t aValue, std::int64_t aHigh, const char* aName) {
  if (aValue < -1 || aValue > aHigh) throw std::out_of_range(std::string(aName) + " out of range");
  return aValue;
}

}  // namespace

VxLane::VxLane() : mTrModel(VX_CHANNEL_PARAM_CONTROL) {}

void VxLane::SetAudioChannel(std::int64_t aListExpression) {
  mRedirectPlay = CheckedLevel(aListExpression, VX_TRACK_CHANNEL_MAX, "aListExpression");
}

void VxLane::SetModulationVal(std::int64_t aBigness) {
  mExpressionNb = CheckedLevel(aBigness, VX_TRACK_CONTROLLER_MAX, "aBigness");
}

void VxLane::SetExpressionVal(std::int64_t aPitchRegulateY) {
  mMIDILVolume = CheckedLevel(aPitchRegulateY, VX_TRACK_CONTROLLER_MAX, "aPitchRegulateY");
}

void VxLane::SetStyleEquation(std::int64_t aMaskTxt) {
  mTrackVolCopy = CheckedLevel(aMaskTxt, VX_TRACK_CONTROLLER_MAX, "aMaskTxt");
}

void VxLane::WriteSavedEntries(VxSavedWriter& aOut) {
  aOut.Int("TG1", mBandGroup);
  aOut.Int("NN1", mInteger);
  aOut.Int("ON1", nMutateNote);
  if (mDummyIFace) aOut.Child("II1", mDummyIFace);
  aOut.Int("CC1", mRedirectPlay);
  aOut.Int("VV1", mExpressionNb);
  aOut.Int("MM1", mMIDILVolume);
  aOut.Int("EE1", mTrackVolCopy);
  aOut.Text("NA1", mMIDIChanText);
  aOut.Int("TY1", mTrModel);
  aOut.Int("TA1", mLastTick);
  aOut.Bool("VI1", mHidden);
  aOut.Bool("MM2", mIsMIDI);
}

int VxLane::ReadSavedEntries(VxSavedReader& aIn) {
  const std::int64_t group = aIn.Int("TG1");
  const std::int64_t number = aIn.Int("NN1");
  const std::int64_t firstNumber = aIn.Int("ON1");
  std::shared_ptr<VxInstrumentRef> instrument = mDummyIFace;
  if (aIn.Has("II1")) instrument = aIn.Child<VxInstrumentRef>("II1");
  const std::int64_t channel = aIn.RangedInt("CC1", -1, VX_TRACK_CHANNEL_MAX);
  const std::int64_t volume = aIn.RangedInt("VV1", -1, VX_TRACK_CONTROLLER_MAX);
  const std::int64_t modulation = aIn.RangedInt("MM1", -1, VX_TRACK_CONTROLLER_MAX);
  const std::int64_t expression = aIn.RangedInt("EE1", -1, VX_TRACK_CONTROLLER_MAX);
  std::string name = aIn.Text("NA1");
  const std::int64_t kind = aIn.Int("TY1");
  const std::int64_t reserved = aIn.Int("TA1");
  const bool audible = aIn.Bool("VI1");
  const bool muted = aIn.Bool("MM2");
  mBandGroup = group;
  mInteger = number;
  nMutateNote = firstNumber;
  mDummyIFace = std::move(instrument);
  mRedirectPlay = channel;
  mExpressionNb = volume;
  mMIDILVolume = modulation;
  mTrackVolCopy = expression;
  mMIDIChanText = std::move(name);
  mTrModel = kind;
  mLastTick = reserved;
  mHidden = audible;
  mIsMIDI = muted;
  return 0;
}
