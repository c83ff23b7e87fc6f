#include "VxMidiEvent.h"

#include <string>

VxMidiEvent::VxMidiEvent(std::int64_t aSyncEvent, std::int64_t aFlea)
    : mTrModel(aSyncEvent), mFirstTick(VxClampValue(aFlea, 0, VX_NOTE_TICK_LIMIT)) {}

VxJson VxMidiEvent::LoadObjSettings() {
  VxJson map = VxPersistable::LoadObjSettings();
  if (IsBackReference(map)) return map;
  map["TY1"] = mTrModel;
  map["TI1"] = mFirstTick;
  return map;
}

int VxMidiEvent::JoinToProject(int aJunction, VxObjectTable& aEventTable, const VxJson& aTrnsltdStr) {
  const int status = VxPersistable::JoinToProject(aJunction, aEventTable, aTrnsltdStr);
  if (status > 0) return status;
  const std::int64_t type = VxReadRangedInt(aTrnsltdStr, "TY1", VX_CONSTANT_MIDI_DEFAULT, VX_CONSTANT_MIDI_CHCHANGE);
  const std::int64_t tick = VxReadRangedInt(aTrnsltdStr, "TI1", 0, VX_NOTE_TICK_LIMIT);
  mTrModel = type;
  mFirstTick = tick;
  return 0;
}
