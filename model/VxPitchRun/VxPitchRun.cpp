/*
 * Holds a list that starts non-null and that ClearNotes replaces with another fresh one, so
 * AddNote and AppendNoteRecords dereference it without a check.
 */
#include "VxPitchRun.h"

VxPitchRun::VxPitchRun(std::int64_t aTrackNumber)
    : mTrackNumber(aTrackNumber), mNotes(std::make_shared<VxNoteList>()) {}

void VxPitchRun::ClearNotes() { mNotes = std::make_shared<VxNoteList>(); }

void VxPitchRun::AddNote(std::int64_t aPitch, std::int64_t aTick, std::int64_t aLength, std::int64_t aVelocity) {
  mNotes->push_back(std::make_shared<VxPitchEvent>(aPitch, aTick, aLength, aVelocity));
}

void VxPitchRun::AppendNoteRecords(VxRecordList& aRecords, std::int64_t aOffset) const {
  VxAppendNoteRecords(*mNotes, aRecords, aOffset);
}
