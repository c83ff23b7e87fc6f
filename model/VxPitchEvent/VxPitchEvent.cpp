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

void VxPitchEvent::WriteSavedEntries(VxSavedWriter& aOut) {
  VxMidiEvent::WriteSavedEntries(aOut);
  aOut.Int("LL1", mLength);
  aOut.Int("NN1", mPitch);
  aOut.Int("VV1", mVelocity);
}

int VxPitchEvent::ReadSavedEntries(VxSavedReader& aIn) {
  const EventEntries event = ReadEventEntries(aIn);
  const std::int64_t length = aIn.RangedInt("LL1", 0, VX_NOTE_TICK_LIMIT);
  const std::int64_t pitch = aIn.RangedInt("NN1", 0, VX_MIDI_DATA_MAX);
  const std::int64_t velocity = aIn.RangedInt("VV1", 0, VX_MIDI_DATA_MAX);
  mEventKind = event.mType;
  mFirstTick = event.mTick;
  mLength = length;
  mPitch = pitch;
  mVelocity = velocity;
  return 0;
}

std::int64_t VxNoteMeasures(std::int64_t aTick, std::int64_t aLength) {
  std::int64_t end = aTick + aLength;
  if (end > VX_TICKS_PER_MEASURE) end -= VX_TICKS_PER_MEASURE / 100;
  if (end <= 0) return 0;
  return (end + VX_TICKS_PER_MEASURE - 1) / VX_TICKS_PER_MEASURE;
}
