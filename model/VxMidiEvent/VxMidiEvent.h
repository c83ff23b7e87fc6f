// A timed event of a note list: an event type and a tick. The note (VxPitchEvent) is the only kind of
// event the system makes; this class is its base. Code that walks an event list treats an event as a
// note only when GetEventKind() equals VX_EVENT_NOTE.
//
// Saved map: "ID", "TY1" type, "TI1" tick.
#pragma once

#include <cstdint>
#include <string_view>

#include "VxConstants.h"
#include "VxPersistable.h"

// Bounds of the values that note lists and layouts may hold. Everything in memory stays inside them
// and a saved map outside them is refused on load, so sums of ticks, offsets and lengths can never
// overflow 64 bits, whatever a file holds.
inline constexpr std::int64_t VX_NOTE_TICK_LIMIT = std::int64_t{1} << 40;  // largest note tick and note length
inline constexpr std::int64_t VX_MEASURE_LIMIT = std::int64_t{1} << 32;    // largest length or offset in measures
inline constexpr std::int64_t VX_MIDI_DATA_MAX = 127;                      // largest pitch and velocity

// aValue held within aLow..aHigh.
constexpr std::int64_t VxClampValue(std::int64_t aValue, std::int64_t aLow, std::int64_t aHigh) {
  return aValue < aLow ? aLow : (aValue > aHigh ? aHigh : aValue);
}

// aValue + aStep, held at the ends of the 64-bit range instead of overflowing.
constexpr std::int64_t VxSaturatingAdd(std::int64_t aValue, std::int64_t aStep) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(aValue, aStep, &sum)) {
    return aStep > 0 ? INT64_MAX : INT64_MIN;
  }
  return sum;
}

class VxMidiEvent : public VxPersistable {
 public:
  // aKind: the event type (VX_EVENT_PLAIN or VX_EVENT_NOTE); aTick: the tick, held within
  // 0..VX_NOTE_TICK_LIMIT.
  VxMidiEvent(std::int64_t aKind, std::int64_t aTick)
      : mFirstTick(VxClampValue(aTick, 0, VX_NOTE_TICK_LIMIT)), mEventKind(static_cast<std::int32_t>(aKind)) {}

  // The event type (VX_EVENT_NOTE for a note).
  std::int64_t GetEventKind() const { return mEventKind; }
  // The start tick (VX_RESOLUTION ticks per beat) from the start of the note list that holds it.
  std::int64_t GetTick() const { return mFirstTick; }

  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // Reads "TY1" (VX_EVENT_PLAIN or VX_EVENT_NOTE) and "TI1"
  // (0..VX_NOTE_TICK_LIMIT). A defect raises VxLoadError and leaves both fields as they were.
  int ReadSavedEntries(VxSavedReader& aIn) override;

 protected:
  // The event's own entries, read without storing them.
  struct EventEntries {
    std::int64_t mType;
    std::int64_t mTick;
  };
  static EventEntries ReadEventEntries(VxSavedReader& aIn);

  // The tick first and the type (a small number: VX_EVENT_PLAIN or VX_EVENT_NOTE) after it, so that a
  // note's small fields fill the room after the type and a note takes 64 bytes.
  std::int64_t mFirstTick;
  std::int32_t mEventKind;
};
