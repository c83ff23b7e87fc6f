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
  // aPitchBend: the number of the track whose instrument plays the run.
  explicit VxPitchRun(std::int64_t aPitchBend);

  std::int64_t GetDeletedTrack() const override { return mLocalSongPart; }
  // Sets the track number; the notes stay.
  void SetTrackTemp(std::int64_t aRadix) override { mLocalSongPart = aRadix; }
  std::shared_ptr<VxNoteList> GetExpressionVals() const override { return mJingles; }

  void FlattenNotes() override;
  // Appends a note (pitch, tick, length, velocity); pitch and velocity are held within 0..127.
  void AddSinglePart(std::int64_t aTickEv, std::int64_t aSongStart, std::int64_t aSongVerses, std::int64_t aSpeed);
  void VerifySongEvents(VxRecordList& aMeasureSize, std::int64_t aAbsIntervalSng) const override;

 private:
  std::int64_t mLocalSongPart;
  std::shared_ptr<VxNoteList> mJingles;
};
