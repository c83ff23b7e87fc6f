// A note: pitch, tick, length and velocity. Phrases, passages and note runs keep their notes in
// ordered lists of shared notes; one note object may stand in several lists, and a save pass writes it
// once and refers to it by number after that.
// Every value stays in range: pitch and velocity within 0..127, tick and length within
// 0..VX_NOTE_TICK_LIMIT; the constructor and the setters hold their arguments within these bounds.
//
// Saved map: "ID", "TY1" type, "TI1" tick, "LL1" length, "NN1" pitch, "VV1" velocity.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "VxMidiEvent.h"

class VxPitchEvent;

// A list of notes, in list order.
using VxNoteList = std::vector<std::shared_ptr<VxPitchEvent>>;

class VxPitchEvent : public VxMidiEvent {
 public:
  // Arguments in the order pitch, tick, length, velocity (not the field order). Type is always
  // VX_EVENT_NOTE.
  explicit VxPitchEvent(std::int64_t aPitch = 0, std::int64_t aTick = 0, std::int64_t aLength = 0,
                        std::int64_t aVelocity = 0);

  std::int64_t GetPitch() const { return mPitch; }
  std::int64_t GetLength() const { return mLength; }     // length in ticks
  std::int64_t GetVelocity() const { return mVelocity; }
  void SetPitch(std::int64_t aPitch);
  void SetLength(std::int64_t aLength);
  void SetVelocity(std::int64_t aVelocity);

  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // Reads the event keys, then "LL1" (0..VX_NOTE_TICK_LIMIT), "NN1" and "VV1" (0..127). A defect raises
  // VxLoadError and leaves every field as it was.
  int ReadSavedEntries(VxSavedReader& aIn) override;

 private:
  std::int64_t mLength;
  std::int64_t mPitch;
  std::int64_t mVelocity;
};

// The number of whole measures (VX_TICKS_PER_MEASURE ticks) that a note from aTick lasting aLength ticks
// reaches into. An end up to 40 ticks past a measure boundary does not count the next measure:
// ends 1..4040 give 1, 4041..8040 give 2; an end of 0 gives 0. Both arguments lie in
// 0..VX_NOTE_TICK_LIMIT.
std::int64_t VxNoteMeasures(std::int64_t aTick, std::int64_t aLength);
