#include "VxLane.h"

#include <stdexcept>

#include "VxConstants.h"

namespace {

std::int64_t CheckedLevel(std::int64_t aValue, std::int64_t aHigh, const char* aName) {
  if (aValue < -1 || aValue > aHigh) throw std::out_of_range(std::string(aName) + " out of range");
  return aValue;
}

}  // namespace

VxLane::VxLane() : mTrackKind(VX_TRACK_KIND_NONE) {}

void VxLane::SetChannel(std::int64_t aChannel) {
  mChannel = CheckedLevel(aChannel, VX_TRACK_CHANNEL_MAX, "aChannel");
}

void VxLane::SetVolume(std::int64_t aVolume) {
  mVolume = CheckedLevel(aVolume, VX_TRACK_CONTROLLER_MAX, "aVolume");
}

void VxLane::SetModulation(std::int64_t aModulation) {
  mModulation = CheckedLevel(aModulation, VX_TRACK_CONTROLLER_MAX, "aModulation");
}

void VxLane::SetExpression(std::int64_t aExpression) {
  mExpression = CheckedLevel(aExpression, VX_TRACK_CONTROLLER_MAX, "aExpression");
}

VxJson VxLane::SaveToMap() {
  VxJson map = VxPersistable::SaveToMap();
  if (IsBackReference(map)) return map;
  map["TG1"] = mGroup;
  map["NN1"] = mTrackNumber;
  map["ON1"] = mFirstNumber;
  if (mInstrumentRef) map["II1"] = mInstrumentRef->SaveToMap();
  map["CC1"] = mChannel;
  map["VV1"] = mVolume;
  map["MM1"] = mModulation;
  map["EE1"] = mExpression;
  map["NA1"] = mName;
  map["TY1"] = mTrackKind;
  map["TA1"] = mReservedValue;
  map["VI1"] = mAudible;
  map["MM2"] = mMuted;
  return map;
}

int VxLane::LoadFromMap(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aMap) {
  const int status = VxPersistable::LoadFromMap(aFormatVersion, aObjectTable, aMap);
  if (status > 0) return status;
  const std::int64_t group = ReadJsonInt(aMap, "TG1");
  const std::int64_t number = ReadJsonInt(aMap, "NN1");
  const std::int64_t firstNumber = ReadJsonInt(aMap, "ON1");
  std::shared_ptr<VxInstrumentRef> instrument = mInstrumentRef;
  if (aMap.contains("II1")) {
    instrument = LoadChild<VxInstrumentRef>(aFormatVersion, aObjectTable, NeedJsonKey(aMap, "II1"));
  }
  const std::int64_t channel = VxReadRangedInt(aMap, "CC1", -1, VX_TRACK_CHANNEL_MAX);
  const std::int64_t volume = VxReadRangedInt(aMap, "VV1", -1, VX_TRACK_CONTROLLER_MAX);
  const std::int64_t modulation = VxReadRangedInt(aMap, "MM1", -1, VX_TRACK_CONTROLLER_MAX);
  const std::int64_t expression = VxReadRangedInt(aMap, "EE1", -1, VX_TRACK_CONTROLLER_MAX);
  std::string name = ReadJsonText(aMap, "NA1");
  const std::int64_t kind = ReadJsonInt(aMap, "TY1");
  const std::int64_t reserved = ReadJsonInt(aMap, "TA1");
  const bool audible = ReadJsonBool(aMap, "VI1");
  const bool muted = ReadJsonBool(aMap, "MM2");
  mGroup = group;
  mTrackNumber = number;
  mFirstNumber = firstNumber;
  mInstrumentRef = std::move(instrument);
  mChannel = channel;
  mVolume = volume;
  mModulation = modulation;
  mExpression = expression;
  mName = std::move(name);
  mTrackKind = kind;
  mReservedValue = reserved;
  mAudible = audible;
  mMuted = muted;
  return 0;
}
