#include "VxPitchEvent.h"

namespace {

std::int64_t ClampMidi(std::int64_t aValue) { return VxClampValue(aValue, 0, VX_MIDI_DATA_MAX); }
std::int64_t ClampTicks(std::int64_t aValue) { return VxClampValue(aValue, 0, VX_NOTE_TICK_LIMIT); }

}  // namespace

VxPitchEvent::VxPitchEvent(std::int64_t aPitch, std::int64_t aTick, std::int64_t aLength,
                           std::int64_t aVelocity)
    : VxMidiEvent(VX_EVENT_NOTE, aTick),
      mLength(ClampTicks(aLength)),
      mPitch(ClampMidi(aPitch)),
      mVelocity(ClampMidi(aVelocity)) {}

void VxPitchEvent::SetPitch(std::int64_t aPitch) { mPitch = ClampMidi(aPitch); }

void VxPitchEvent::SetLength(std::int64_t aLength) { mLength = ClampTicks(aLength); }

void VxPitchEvent::SetVelocity(std::int64_t aVelocity) { mVelocity = ClampMidi(aVelocity); }

VxJson VxPitchEvent::SaveToMap() {
  VxJson map = VxMidiEvent::SaveToMap();
  if (IsBackReference(map)) return map;
  map["LL1"] = mLength;
  map["NN1"] = mPitch;
  map["VV1"] = mVelocity;
  return map;
}

int VxPitchEvent::LoadFromMap(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aMap) {
  const std::int64_t oldType = mEventKind;
  const std::int64_t oldTick = mFirstTick;
  const int status = VxMidiEvent::LoadFromMap(aFormatVersion, aObjectTable, aMap);
  if (status > 0) return status;
  try {
    const std::int64_t length = VxReadRangedInt(aMap, "LL1", 0, VX_NOTE_TICK_LIMIT);
    const std::int64_t pitch = VxReadRangedInt(aMap, "NN1", 0, VX_MIDI_DATA_MAX);
    const std::int64_t velocity = VxReadRangedInt(aMap, "VV1", 0, VX_MIDI_DATA_MAX);
    mLength = length;
    mPitch = pitch;
    mVelocity = velocity;
  } catch (...) {
    mEventKind = oldType;
    mFirstTick = oldTick;
    throw;
  }
  return 0;
}

std::int64_t VxNoteMeasures(std::int64_t aTick, std::int64_t aLength) {
  std::int64_t end = aTick + aLength;
  if (end > VX_TICKS_PER_MEASURE) end -= VX_TICKS_PER_MEASURE / 100;
  if (end <= 0) return 0;
  return (end + VX_TICKS_PER_MEASURE - 1) / VX_TICKS_PER_MEASURE;
}
