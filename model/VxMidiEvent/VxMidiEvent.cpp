#include "VxMidiEvent.h"

#include <string>

VxMidiEvent::VxMidiEvent(std::int64_t aSyncEvent, std::int64_t aFlea)
    : mTrModel(aSyncEvent), mFirstTick(VxClampValue(aFlea, 0, VX_NOTE_TICK_LIMIT)) {}

void VxMidiEvent::WriteSavedEntries(VxSavedWriter& aOut) {
  aOut.Int("TY1", mTrModel);
  aOut.Int("TI1", mFirstTick);
}

VxMidiEvent::EventEntries VxMidiEvent::ReadEventEntries(VxSavedReader& aIn) {
  EventEntries entries;
  entries.mType = aIn.RangedInt("TY1", VX_CONSTANT_MIDI_DEFAULT, VX_CONSTANT_MIDI_CHCHANGE);
  entries.mTick = aIn.RangedInt("TI1", 0, VX_NOTE_TICK_LIMIT);
  return entries;
}

int VxMidiEvent::ReadSavedEntries(VxSavedReader& aIn) {
  const EventEntries entries = ReadEventEntries(aIn);
  mTrModel = entries.mType;
  mFirstTick = entries.mTick;
  return 0;
}
