/*
 * Checks the level setters of a track and saves and loads its fields. The setters and the loader
 * apply the same limits, so a level refused in memory is refused from a saved map too. Loading
 * gathers every value in locals and stores them only after the last read has succeeded.
 */
#include "VxLane.h"

#include <stdexcept>

#include "VxConstants.h"

namespace {

// Hands the value back so that a setter can check and assign in one statement: SetVolume(128)
// throws before the assignment and the old volume stays, while -1 passes as "not set".
std::int64_t CheckedLevel(std::int64_t aValue, std::int64_t aHigh, const char* aName) {
  if (aValue < -1 || aValue > aHigh) throw std::out_of_range(std::string(aName) + " out of range");
  return aValue;
}

}  // namespace

VxLane::VxLane() : mTrackKind(VX_TRACK_KIND_NONE) {}

void VxLane::SetChannel(std::int64_t aChannel) { mChannel = CheckedLevel(aChannel, VX_TRACK_CHANNEL_MAX, "aChannel"); }

void VxLane::SetVolume(std::int64_t aVolume) { mVolume = CheckedLevel(aVolume, VX_TRACK_CONTROLLER_MAX, "aVolume"); }

void VxLane::SetModulation(std::int64_t aModulation) {
  mModulation = CheckedLevel(aModulation, VX_TRACK_CONTROLLER_MAX, "aModulation");
}

void VxLane::SetExpression(std::int64_t aExpression) {
  mExpression = CheckedLevel(aExpression, VX_TRACK_CONTROLLER_MAX, "aExpression");
}

void VxLane::WriteSavedEntries(VxSavedWriter& aOut) {
  aOut.Int("TG1", mGroup);
  aOut.Int("NN1", mTrackNumber);
  aOut.Int("ON1", mKeptNumber);
  // A track without an instrument writes no key at all, which the loader must therefore test for.
  if (mInstrumentRef) aOut.Child("II1", mInstrumentRef);
  aOut.Int("CC1", mChannel);
  aOut.Int("VV1", mVolume);
  aOut.Int("MM1", mModulation);
  aOut.Int("EE1", mExpression);
  aOut.Text("NA1", mName);
  aOut.Int("TY1", mTrackKind);
  aOut.Int("TA1", mReservedValue);
  aOut.Bool("VI1", mMarkedAudible);
  aOut.Bool("MM2", mMuted);
}

int VxLane::ReadSavedEntries(VxSavedReader& aIn) {
  const std::int64_t group = aIn.Int("TG1");
  const std::int64_t number = aIn.Int("NN1");
  const std::int64_t keptNumber = aIn.Int("ON1");
  // Starts from the reference the track holds now, so a map without "II1" leaves it in place; on a
  // newly built track that is null.
  std::shared_ptr<VxInstrumentRef> instrument = mInstrumentRef;
  if (aIn.Has("II1")) instrument = aIn.Child<VxInstrumentRef>("II1");
  const std::int64_t channel = aIn.RangedInt("CC1", -1, VX_TRACK_CHANNEL_MAX);
  const std::int64_t volume = aIn.RangedInt("VV1", -1, VX_TRACK_CONTROLLER_MAX);
  const std::int64_t modulation = aIn.RangedInt("MM1", -1, VX_TRACK_CONTROLLER_MAX);
  const std::int64_t expression = aIn.RangedInt("EE1", -1, VX_TRACK_CONTROLLER_MAX);
  std::string name = aIn.Text("NA1");
  const std::int64_t kind = aIn.Int("TY1");
  const std::int64_t reserved = aIn.Int("TA1");
  const bool audible = aIn.Bool("VI1");
  const bool muted = aIn.Bool("MM2");
  mGroup = group;
  mTrackNumber = number;
  mKeptNumber = keptNumber;
  mInstrumentRef = std::move(instrument);
  mChannel = channel;
  mVolume = volume;
  mModulation = modulation;
  mExpression = expression;
  mName = std::move(name);
  mTrackKind = kind;
  mReservedValue = reserved;
  mMarkedAudible = audible;
  mMuted = muted;
  return 0;
}
