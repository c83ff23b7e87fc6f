// A transient note list of one track, played outside the song (note previews, instrument checks). It
// offers the same track and note-list operations as a phrase and a passage, keeps no length in
// measures and no statistics, and is never saved.
#pragma once

#include <cstdint>
#include <memory>

#include "VxPersistable.h"
#include "VxPitchEvent.h"
#include "VxPitchMarks.h"

class VxPitchRun : public VxPersistable, public VxNoteSource {
 public:
  // aTrackNumber: the number of the track whose instrument plays the run.
  explicit VxPitchRun(std::int64_t aTrackNumber);

  std::int64_t GetTrackNumber() const override { return mTrackNumber; }
  // Sets the track number; the notes stay.
  void SetTrackNumber(std::int64_t aTrackNumber) override { mTrackNumber = aTrackNumber; }
  std::shared_ptr<VxNoteList> GetNotes() const override { return mNotes; }

  void ClearNotes() override;
  // Appends a note (pitch, tick, length, velocity); pitch and velocity are held within 0..127.
  void AddNote(std::int64_t aPitch, std::int64_t aTick, std::int64_t aLength, std::int64_t aVelocity);
  void AppendNoteRecords(VxRecordList& aRecords, std::int64_t aOffset) const override;

 private:
  std::int64_t mTrackNumber;
  std::shared_ptr<VxNoteList> mNotes;
};
