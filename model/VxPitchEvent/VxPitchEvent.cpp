/*
 * Keeps a note's values in range and moves notes to and from saved maps, singly or in bulk.
 * WriteSavedEntries and ReadSavedEntries handle one note, while WriteSavedNotes and AppendPacked
 * handle lists. Bulk loading has two steps: IsLoadableNote checks the raw values, then
 * AppendPacked stores them unchecked. A key added to one route has to be added to the other in the
 * same position.
 */
#include "VxPitchEvent.h"

#include <iterator>

namespace {

std::int64_t ClampMidi(std::int64_t aValue) { return VxClampValue(aValue, 0, VX_MIDI_DATA_MAX); }
std::int64_t ClampTicks(std::int64_t aValue) { return VxClampValue(aValue, 0, VX_NOTE_TICK_LIMIT); }

}  // namespace

void VxPitchEvent::SetPitch(std::int64_t aPitch) { mPitch = static_cast<std::int16_t>(ClampMidi(aPitch)); }

void VxPitchEvent::SetLength(std::int64_t aLength) { mLength = ClampTicks(aLength); }

void VxPitchEvent::SetVelocity(std::int64_t aVelocity) { mVelocity = static_cast<std::int16_t>(ClampMidi(aVelocity)); }

void VxPitchEvent::WriteSavedEntries(VxSavedWriter& aOut) {
  VxMidiEvent::WriteSavedEntries(aOut);
  aOut.Int("LL1", mLength);
  aOut.Int("NN1", mPitch);
  aOut.Int("VV1", mVelocity);
}

int VxPitchEvent::ReadSavedEntries(VxSavedReader& aIn) {
  // All entries are read into locals before a field is assigned, so a VxLoadError from a later key
  // can't leave a half-loaded note.
  const EventEntries event = ReadEventEntries(aIn);
  const std::int64_t length = aIn.RangedInt("LL1", 0, VX_NOTE_TICK_LIMIT);
  const std::int64_t pitch = aIn.RangedInt("NN1", 0, VX_MIDI_DATA_MAX);
  const std::int64_t velocity = aIn.RangedInt("VV1", 0, VX_MIDI_DATA_MAX);
  mEventKind = static_cast<std::int32_t>(event.mType);
  mFirstTick = event.mTick;
  mLength = length;
  mPitch = static_cast<std::int16_t>(pitch);
  mVelocity = static_cast<std::int16_t>(velocity);
  return 0;
}

namespace {

// These names pair by position with the values filled in by WriteSavedNotes and read by
// AppendPacked, so a reordering here must be repeated in both.
constexpr std::string_view kFirstKeys[] = {"ID", "TY1", "TI1", "LL1", "NN1", "VV1"};
constexpr std::string_view kReferenceKeys[] = {"SID"};

}  // namespace

void VxPitchEvent::WriteSavedNotes(VxSavedWriter& aOut, const VxNoteList& aNotes) {
  // Notes written for the first time wait in runs and are written together; a back-reference writes
  // the run before it.
  constexpr std::size_t kRun = 128;
  std::int64_t waiting[kRun][std::size(kFirstKeys)];
  std::size_t count = 0;
  const auto write = [&] {
    aOut.IntMaps(kFirstKeys, &waiting[0][0], count);
    count = 0;
  };
  for (const auto& entry : aNotes) {
    if (!entry) continue;
    VxPitchEvent& note = *entry;
    const auto [number, first] = note.TakeSaveNumber();
    // A note listed twice may still have its full map waiting in the run when the second entry is
    // reached; flushing first keeps the definition ahead of its back-reference.
    if (!first) {
      write();
      aOut.IntMap({}, kReferenceKeys, &number);
      continue;
    }
    std::int64_t* values = waiting[count];
    values[0] = number;
    values[1] = note.mEventKind;
    values[2] = note.mFirstTick;
    values[3] = note.mLength;
    values[4] = note.mPitch;
    values[5] = note.mVelocity;
    if (++count == kRun) write();
  }
  write();
}

bool VxPitchEvent::IsLoadableNote(const std::int64_t* aValues) {
  const auto within = [](std::int64_t aValue, std::int64_t aHigh) { return aValue >= 0 && aValue <= aHigh; };
  return aValues[1] == VX_EVENT_NOTE && within(aValues[2], VX_NOTE_TICK_LIMIT) &&
         within(aValues[3], VX_NOTE_TICK_LIMIT) && within(aValues[4], VX_MIDI_DATA_MAX) &&
         within(aValues[5], VX_MIDI_DATA_MAX);
}

// The values must have passed IsLoadableNote: the narrowing casts below don't clamp, and a pitch
// of 70000 would be stored as 4464.
void VxPitchEvent::AppendPacked(std::span<const SavedValues> aNotes, VxSavedReader& aIn, VxNoteList& aOut) {
  if (aNotes.empty()) return;
  const std::shared_ptr<VxPitchEvent[]> block = std::make_shared<VxPitchEvent[]>(aNotes.size());
  aOut.reserve(aOut.size() + aNotes.size());
  aIn.AddLoadedBlock(&block[0], aNotes.size() * sizeof(VxPitchEvent), block);
  for (std::size_t i = 0; i < aNotes.size(); ++i) {
    const SavedValues& values = aNotes[i];
    VxPitchEvent& note = block[i];
    note.mEventKind = static_cast<std::int32_t>(values[1]);
    note.mFirstTick = values[2];
    note.mLength = values[3];
    note.mPitch = static_cast<std::int16_t>(values[4]);
    note.mVelocity = static_cast<std::int16_t>(values[5]);
    aIn.RegisterLoaded(values[0], &note);
    // This aliasing pointer targets one note but shares the ownership count of the whole block.
    aOut.emplace_back(block, &note);
  }
}

std::int64_t VxNoteMeasures(std::int64_t aTick, std::int64_t aLength) {
  std::int64_t end = aTick + aLength;
  // The allowance applies only past the first measure; otherwise an end of 30 would drop to -10
  // and count 0 measures. With 4000 ticks per measure, an end of 4040 becomes 4000 and gives 1,
  // while 4041 becomes 4001 and rounds up to 2.
  if (end > VX_TICKS_PER_MEASURE) end -= VX_TICKS_PER_MEASURE / 100;
  if (end <= 0) return 0;
  return (end + VX_TICKS_PER_MEASURE - 1) / VX_TICKS_PER_MEASURE;
}
