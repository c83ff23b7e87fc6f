#include "VxMidiEvent.h"

#include <string>

VxMidiEvent::VxMidiEvent(std::int64_t aKind, std::int64_t aTick)
    : mEventKind(aKind), mFirstTick(VxClampValue(aTick, 0, VX_NOTE_TICK_LIMIT)) {}

VxJson VxMidiEvent::SaveToMap() {
  VxJson map = VxPersistable::SaveToMap();
  if (IsBackReference(map)) return map;
  map["TY1"] = mEventKind;
  map["TI1"] = mFirstTick;
  return map;
}

int VxMidiEvent::LoadFromMap(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aMap) {
  const int status = VxPersistable::LoadFromMap(aFormatVersion, aObjectTable, aMap);
  if (status > 0) return status;
  const std::int64_t type = VxReadRangedInt(aMap, "TY1", VX_EVENT_PLAIN, VX_EVENT_NOTE);
  const std::int64_t tick = VxReadRangedInt(aMap, "TI1", 0, VX_NOTE_TICK_LIMIT);
  mEventKind = type;
  mFirstTick = tick;
  return 0;
}
