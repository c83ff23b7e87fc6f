#include "VxPitchRun.h"

VxPitchRun::VxPitchRun(std::int64_t aPitchBend)
    : mLocalSongPart(aPitchBend), mJingles(std::make_shared<VxNoteList>()) {}

void VxPitchRun::FlattenNotes() { mJingles = std::make_shared<VxNoteList>(); }

void VxPitchRun::AddSinglePart(std::int64_t aTickEv, std::int64_t aSongStart, std::int64_t aSongVerses,
                               std::int64_t aSpeed) {
  mJingles->push_back(std::make_shared<VxPitchEvent>(aTickEv, aSongStart, aSongVerses, aSpeed));
}

void VxPitchRun::VerifySongEvents(VxRecordList& aMeasureSize, std::int64_t aAbsIntervalSng) const {
  VxAppendNoteRecords(*mJingles, aMeasureSize, aAbsIntervalSng);
}
