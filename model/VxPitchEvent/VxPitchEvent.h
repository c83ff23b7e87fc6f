// A note: pitch, tick, length and velocity. Phrases, passages and note runs keep their notes in
// ordered lists of shared notes; one note object may stand in several lists, and a save pass writes it
// once and refers to it by number after that.
// Every value stays in range: pitch and velocity within 0..127, tick and length within
// 0..VX_NOTE_TICK_LIMIT; the constructor and the setters hold their arguments within these bounds.
//
// Saved map: "ID", "TY1" type, "TI1" tick, "LL1" length, "NN1" pitch, "VV1" velocity.
//
// Notes made by a load stand packed, the notes of one list side by side in one allocation
// (VxPitchEvent::AppendPacked): each is still a shared note of its own to every caller, and the block
// lives as long as any of its notes is held. A packed note has no weak_from_this (the base loads
// objects only through ones that were made singly).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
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
                        std::int64_t aVelocity = 0)
      : VxMidiEvent(VX_EVENT_NOTE, aTick),
        mPitch(static_cast<std::int16_t>(VxClampValue(aPitch, 0, VX_MIDI_DATA_MAX))),
        mVelocity(static_cast<std::int16_t>(VxClampValue(aVelocity, 0, VX_MIDI_DATA_MAX))),
        mLength(VxClampValue(aLength, 0, VX_NOTE_TICK_LIMIT)) {}

  std::int64_t GetPitch() const { return mPitch; }
  std::int64_t GetLength() const { return mLength; }  // length in ticks
  std::int64_t GetVelocity() const { return mVelocity; }
  void SetPitch(std::int64_t aPitch);
  void SetLength(std::int64_t aLength);
  void SetVelocity(std::int64_t aVelocity);

  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // The saved maps of a list's notes in list order, each in one step and the same text as WriteSaved
  // gives (the map of its first writing in a save pass, the back-reference after that); null entries
  // are left out.
  static void WriteSavedNotes(VxSavedWriter& aOut, const VxNoteList& aNotes);
  // Reads the event keys, then "LL1" (0..VX_NOTE_TICK_LIMIT), "NN1" and "VV1" (0..127). A defect raises
  // VxLoadError and leaves every field as it was.
  int ReadSavedEntries(VxSavedReader& aIn) override;

  // The keys of the saved map after "ID", in their order.
  static constexpr std::array<std::string_view, 5> kSavedKeys{"TY1", "TI1", "LL1", "NN1", "VV1"};
  // A note as read from its saved map: its "ID" and then the values of kSavedKeys.
  using SavedValues = std::array<std::int64_t, 6>;
  // True when the values are those of a note that ReadSavedEntries takes (a note type, every value
  // within its bounds).
  static bool IsLoadableNote(const std::int64_t* aValues);
  // Makes the notes of loadable values in one allocation, registers each under its "ID" with aIn and
  // appends them to aOut in order.
  static void AppendPacked(std::span<const SavedValues> aNotes, VxSavedReader& aIn, VxNoteList& aOut);

 private:
  // Pitch and velocity (0..127) first, in the room the event leaves after its type.
  std::int16_t mPitch;
  std::int16_t mVelocity;
  std::int64_t mLength;
};

// The number of whole measures (VX_TICKS_PER_MEASURE ticks) that a note from aTick lasting aLength ticks
// reaches into. An end up to 40 ticks past a measure boundary does not count the next measure:
// ends 1..4040 give 1, 4041..8040 give 2; an end of 0 gives 0. Both arguments lie in
// 0..VX_NOTE_TICK_LIMIT.
std::int64_t VxNoteMeasures(std::int64_t aTick, std::int64_t aLength);
