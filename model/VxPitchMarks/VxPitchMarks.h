// Note-on and note-off records: the timed messages that a note becomes when a note list is rendered.
// They are made for one rendering, never saved, and hold no link to their note.
//
// VxNoteOnRecord is a note-on (kind VX_RECORD_NOTE_ON: tick, pitch, velocity), VxNoteOffRecord a
// note-off (kind VX_RECORD_NOTE_OFF: tick, pitch). Both keep all their data in the VxPitchMarks base, so a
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
  // aKind: the record kind; aTick: the tick.
  VxPitchMarks(std::int64_t aKind, std::int64_t aTick);

  std::int64_t GetEventKind() const { return mEventKind; }
  std::int64_t GetTick() const { return mFirstTick; }
  std::int64_t GetPitch() const { return mPitch; }
  // Velocity of a note-on; a note-off answers 0 (it carries no velocity).
  std::int64_t GetVelocity() const { return mVelocity; }

 protected:
  std::int64_t mEventKind;
  std::int64_t mFirstTick;
  std::int64_t mPitch = 0;
  std::int64_t mVelocity = 0;
};

// Note-off record.
class VxNoteOffRecord : public VxPitchMarks {
 public:
  VxNoteOffRecord(std::int64_t aTick, std::int64_t aPitch);
};

// Note-on record.
class VxNoteOnRecord : public VxPitchMarks {
 public:
  VxNoteOnRecord(std::int64_t aTick, std::int64_t aPitch, std::int64_t aVelocity);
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
void VxAppendNoteRecords(const NoteList& aNotes, VxRecordList& aRecords, std::int64_t aOffset) {
  if (aOffset > VX_RECORD_OFFSET_LIMIT || aOffset < -VX_RECORD_OFFSET_LIMIT) {
    throw std::out_of_range("rendering offset out of range");
  }
  aRecords.reserve(aRecords.size() + 2 * aNotes.size());
  for (const auto& note : aNotes) {
    if (!note || note->GetEventKind() != VX_EVENT_NOTE) continue;
    const std::int64_t start = aOffset + note->GetTick();
    aRecords.push_back(VxNoteOnRecord(start, note->GetPitch(), note->GetVelocity()));
    aRecords.push_back(VxNoteOffRecord(start + note->GetLength(), note->GetPitch()));
  }
}

// The track and note-list operations that phrases, passages and note runs share, so that previews and
// the rendering of a single item take any of the three.
class VxNoteSource {
 public:
  virtual ~VxNoteSource() = default;
  // The track number.
  virtual std::int64_t GetTrackNumber() const = 0;
  virtual void SetTrackNumber(std::int64_t aTrackNumber) = 0;
  // The note list itself (shared, not a copy): notes appended to it belong to the item.
  virtual std::shared_ptr<VxNoteList> GetNotes() const = 0;
  // Gives the item a new, empty note list; a list obtained earlier keeps its notes.
  virtual void ClearNotes() = 0;
  // Appends the note-on and note-off records of the notes (VxAppendNoteRecords).
  virtual void AppendNoteRecords(VxRecordList& aRecords, std::int64_t aOffset) const = 0;
};
