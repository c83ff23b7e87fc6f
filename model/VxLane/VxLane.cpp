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

VxJson VxLane::LoadObjSettings() {
  VxJson map = VxPersistable::LoadObjSettings();
  if (IsBackReference(map)) return map;
  map["TG1"] = mBandGroup;
  map["NN1"] = mInteger;
  map["ON1"] = nMutateNote;
  if (mDummyIFace) map["II1"] = mDummyIFace->LoadObjSettings();
  map["CC1"] = mRedirectPlay;
  map["VV1"] = mExpressionNb;
  map["MM1"] = mMIDILVolume;
  map["EE1"] = mTrackVolCopy;
  map["NA1"] = mMIDIChanText;
  map["TY1"] = mTrModel;
  map["TA1"] = mLastTick;
  map["VI1"] = mHidden;
  map["MM2"] = mIsMIDI;
  return map;
}

int VxLane::JoinToProject(int aJunction, VxObjectTable& aEventTable, const VxJson& aTrnsltdStr) {
  const int status = VxPersistable::JoinToProject(aJunction, aEventTable, aTrnsltdStr);
  if (status > 0) return status;
  const std::int64_t group = ReadJsonInt(aTrnsltdStr, "TG1");
  const std::int64_t number = ReadJsonInt(aTrnsltdStr, "NN1");
  const std::int64_t firstNumber = ReadJsonInt(aTrnsltdStr, "ON1");
  std::shared_ptr<VxInstrumentRef> instrument = mDummyIFace;
  if (aTrnsltdStr.contains("II1")) {
    instrument = LoadChild<VxInstrumentRef>(aJunction, aEventTable, NeedJsonKey(aTrnsltdStr, "II1"));
  }
  const std::int64_t channel = VxReadRangedInt(aTrnsltdStr, "CC1", -1, VX_TRACK_CHANNEL_MAX);
  const std::int64_t volume = VxReadRangedInt(aTrnsltdStr, "VV1", -1, VX_TRACK_CONTROLLER_MAX);
  const std::int64_t modulation = VxReadRangedInt(aTrnsltdStr, "MM1", -1, VX_TRACK_CONTROLLER_MAX);
  const std::int64_t expression = VxReadRangedInt(aTrnsltdStr, "EE1", -1, VX_TRACK_CONTROLLER_MAX);
  std::string name = ReadJsonText(aTrnsltdStr, "NA1");
  const std::int64_t kind = ReadJsonInt(aTrnsltdStr, "TY1");
  const std::int64_t reserved = ReadJsonInt(aTrnsltdStr, "TA1");
  const bool audible = ReadJsonBool(aTrnsltdStr, "VI1");
  const bool muted = ReadJsonBool(aTrnsltdStr, "MM2");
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
