/*
 * Saves and loads the kind and tick of an event. Reading is split from storing, so a derived class
 * can check these entries together with its own before it changes anything.
 */
#include "VxMidiEvent.h"

#include <string>

void VxMidiEvent::WriteSavedEntries(VxSavedWriter& aOut) {
  aOut.Int("TY1", mEventKind);
  aOut.Int("TI1", mFirstTick);
}

VxMidiEvent::EventEntries VxMidiEvent::ReadEventEntries(VxSavedReader& aIn) {
  EventEntries entries;
  entries.mType = aIn.RangedInt("TY1", VX_EVENT_PLAIN, VX_EVENT_NOTE);
  entries.mTick = aIn.RangedInt("TI1", 0, VX_NOTE_TICK_LIMIT);
  return entries;
}

int VxMidiEvent::ReadSavedEntries(VxSavedReader& aIn) {
  const EventEntries entries = ReadEventEntries(aIn);
  mEventKind = static_cast<std::int32_t>(entries.mType);
  mFirstTick = entries.mTick;
  return 0;
}
