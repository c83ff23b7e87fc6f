/*
 * Fills the shared base fields of both record kinds; pitch and velocity are assigned in the bodies
 * because a derived initializer list can't name them.
 */
#include "VxPitchMarks.h"

VxPitchMarks::VxPitchMarks(std::int64_t aKind, std::int64_t aTick) : mEventKind(aKind), mFirstTick(aTick) {}

VxNoteOffRecord::VxNoteOffRecord(std::int64_t aTick, std::int64_t aPitch) : VxPitchMarks(VX_RECORD_NOTE_OFF, aTick) {
  mPitch = aPitch;
}

VxNoteOnRecord::VxNoteOnRecord(std::int64_t aTick, std::int64_t aPitch, std::int64_t aVelocity)
    : VxPitchMarks(VX_RECORD_NOTE_ON, aTick) {
  mPitch = aPitch;
  mVelocity = aVelocity;
}
