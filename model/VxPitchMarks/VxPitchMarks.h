// Note-on and note-off records: the timed messages that a note becomes when a note list is rendered.
// They are made for one rendering, never saved, and hold no link to their note.
//
// VxFluidSynthSync is a note-on (kind VX_ARRANGE_COPY: tick, pitch, velocity), VxFluidSynthTimer a
// note-off (kind VX_ARRANGE_FILL: tick, pitch). Both keep all their data in the VxPitchMarks base, so a
// record list holds plain VxPitchMarks values. The constructors take the tick FIRST (a note takes the
// pitch first).
//
// The renderer of a song sorts each record list stably by tick; the records of one note are appended
// together (note-on first), so at equal ticks a note-off of an earlier note precedes a later note-on.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "VxConstants.h"
#include "VxPersistable.h"

class VxPitchEvent;

// A list of notes, in list order (declared here as well so that the note-list interface below needs
// no note header).
using VxNoteList = std::vector<std::shared_ptr<VxPitchEvent>>;

class VxPitchMarks : public VxPersistable {
 public:
  // aSyncEvent: the record kind; aFlea: the tick.
  VxPitchMarks(std::int64_t aSyncEvent, std::int64_t aFlea);

  std::int64_t GetNextInt() const { return mTrModel; }    // record kind
  std::int64_t GetFlea() const { return mFirstTick; }     // tick
  std::int64_t GetMarker() const { return mRoundNumber; } // pitch
  // Velocity of a note-on; a note-off answers 0 (it carries no velocity).
  std::int64_t GetTimeSpeed() const { return mPlaySpeedV; }

 protected:
  std::int64_t mTrModel;
  std::int64_t mFirstTick;
  std::int64_t mRoundNumber = 0;
  std::int64_t mPlaySpeedV = 0;
};

// Note-off record.
class VxFluidSynthTimer : public VxPitchMarks {
 public:
  VxFluidSynthTimer(std::int64_t aFlea, std::int64_t aTickEv);
};

// Note-on record.
class VxFluidSynthSync : public VxPitchMarks {
 public:
  VxFluidSynthSync(std::int64_t aFlea, std::int64_t aTickEv, std::int64_t aSpeed);
};

// The records of one rendering, in the order they were appended.
using VxRecordList = std::vector<VxPitchMarks>;

// Largest offset (either sign) that a rendering may add to note ticks: with note ticks and lengths
// bounded by the note module, record ticks can never overflow.
inline constexpr std::int64_t VX_RECORD_OFFSET_LIMIT = std::int64_t{1} << 60;

// Appends, for each note of aNotes in list order, a note-on at aOffset + tick (pitch, velocity) and
// right after it a note-off at aOffset + tick + length (pitch). Events that are not notes and empty
// entries are skipped; nothing is filtered otherwise. An offset beyond VX_RECORD_OFFSET_LIMIT raises
// std::out_of_range before anything is appended.
template <class NoteList>
void VxAppendNoteRecords(const NoteList& aNotes, VxRecordList& aMeasureSize, std::int64_t aAbsIntervalSng) {
  if (aAbsIntervalSng > VX_RECORD_OFFSET_LIMIT || aAbsIntervalSng < -VX_RECORD_OFFSET_LIMIT) {
    throw std::out_of_range("rendering offset out of range");
  }
  aMeasureSize.reserve(aMeasureSize.size() + 2 * aNotes.size());
  for (const auto& note : aNotes) {
    if (!note || note->GetNextInt() != VX_CONSTANT_MIDI_CHCHANGE) continue;
    const std::int64_t start = aAbsIntervalSng + note->GetFlea();
    aMeasureSize.push_back(VxFluidSynthSync(start, note->GetMarker(), note->GetTimeSpeed()));
    aMeasureSize.push_back(VxFluidSynthTimer(start + note->GetEventCount(), note->GetMarker()));
  }
}

// The track and note-list operations that phrases, passages and note runs share, so that previews and
// the rendering of a single item take any of the three.
class VxNoteSource {
 public:
  virtual ~VxNoteSource() = default;
  // The track number.
  virtual std::int64_t GetDeletedTrack() const = 0;
  virtual void SetTrackTemp(std::int64_t aRadix) = 0;
  // The note list itself (shared, not a copy): notes appended to it belong to the item.
  virtual std::shared_ptr<VxNoteList> GetExpressionVals() const = 0;
  // Gives the item a new, empty note list; a list obtained earlier keeps its notes.
  virtual void FlattenNotes() = 0;
  // Appends the note-on and note-off records of the notes (VxAppendNoteRecords).
  virtual void VerifySongEvents(VxRecordList& aMeasureSize, std::int64_t aAbsIntervalSng) const = 0;
};
