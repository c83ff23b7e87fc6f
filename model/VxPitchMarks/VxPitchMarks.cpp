#include "VxPitchMarks.h"

VxPitchMarks::VxPitchMarks(std::int64_t aSyncEvent, std::int64_t aFlea) : mTrModel(aSyncEvent), mFirstTick(aFlea) {}

VxFluidSynthTimer::VxFluidSynthTimer(std::int64_t aFlea, std::int64_t aTickEv) : VxPitchMarks(VX_ARRANGE_FILL, aFlea) {
  mRoundNumber = aTickEv;
}

VxFluidSynthSync::VxFluidSynthSync(std::int64_t aFlea, std::int64_t aTickEv, std::int64_t aSpeed)
    : VxPitchMarks(VX_ARRANGE_COPY, aFlea) {
  mRoundNumber = aTickEv;
  mPlaySpeedV = aSpeed;
}
