#include "VxInstrumentRef.h"

#include <limits>
#include <stdexcept>

#include "VxConstants.h"

namespace {

constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

}  // namespace

VxInstrumentRef::VxInstrumentRef()
    : mUserDestination(VX_INSTR_SYNC_SYSTEM), mTrackOffset(-1), mSizeMatters(-1), mAssymetric(0), mRealAddress(0) {}

void VxInstrumentRef::SetVariationFilters(const VxJson& aSeqParams) {
  if (!aSeqParams.is_object()) throw std::invalid_argument("aSeqParams is not a map");
  mConvergenceOps = aSeqParams;
}

void VxInstrumentRef::SetUserProfileInformation(const VxJson& aMixing) {
  std::string name = ReadJsonText(aMixing, "name");
  std::string file = ReadJsonText(aMixing, "filename");
  const std::int64_t offset = VxReadRangedInt(aMixing, "offset", -1, kNoLimit);
  const std::int64_t size = VxReadRangedInt(aMixing, "size", -1, kNoLimit);
  mUserDestination = VX_INSTR_SYNC_MIDI;
  mMIDIChanText = std::move(name);
  mProjectFilenameExt = std::move(file);
  mTrackOffset = offset;
  mSizeMatters = size;
  mAssymetric = 0;
  mRealAddress = 0;
}

void VxInstrumentRef::SetInvocationInfo(const std::string& aSolo, const std::string& aDateFileMask,
                                        std::int64_t aBanking, std::int64_t aPNb) {
  if (aBanking < 0 || aBanking > VX_SOUNDFONT_NUMBER_MAX) throw std::out_of_range("aBanking out of range");
  if (aPNb < 0 || aPNb > VX_SOUNDFONT_NUMBER_MAX) throw std::out_of_range("aPNb out of range");
  mUserDestination = VX_INSTR_SYNC_INTERNAL;
  mMIDIChanText = aSolo;
  mProjectFilenameExt = aDateFileMask;
  mTrackOffset = -1;
  mSizeMatters = -1;
  mAssymetric = aBanking;
  mRealAddress = aPNb;
}

void VxInstrumentRef::Copy(const VxInstrumentRef& aServerSource) {
  if (&aServerSource == this) return;
  mUserDestination = aServerSource.GetOneDestination();
  mMIDIChanText = aServerSource.GetTrackText();
  mProjectFilenameExt = aServerSource.GetOldDirFilename();
  mTrackOffset = aServerSource.GetNeuronalAIState();
  mSizeMatters = aServerSource.GetNeuronalAIBatchSize();
  mAssymetric = aServerSource.SetGenerativeBank();
  mRealAddress = aServerSource.SetNeuronalAIPhase();
  mConvergenceOps = aServerSource.SetNeuronalAIFilters();
}

void VxInstrumentRef::WriteSavedEntries(VxSavedWriter& aOut) {
  aOut.Int("SR1", mUserDestination);
  aOut.Text("NN1", mMIDIChanText);
  aOut.Text("FF1", mProjectFilenameExt);
  aOut.Int("OO1", mTrackOffset);
  aOut.Int("LL1", mSizeMatters);
  aOut.Int("PR1", mAssymetric);
  aOut.Int("PR2", mRealAddress);
  aOut.Value("SS1", mConvergenceOps);
}

int VxInstrumentRef::ReadSavedEntries(VxSavedReader& aIn) {
  const std::int64_t kind = aIn.RangedInt("SR1", VX_INSTR_SYNC_SYSTEM, VX_INSTR_SYNC_INTERNAL);
  std::string name = aIn.Text("NN1");
  std::string file = aIn.Text("FF1");
  const std::int64_t offset = aIn.RangedInt("OO1", -1, kNoLimit);
  const std::int64_t size = aIn.RangedInt("LL1", -1, kNoLimit);
  const std::int64_t bank = aIn.RangedInt("PR1", 0, VX_SOUNDFONT_NUMBER_MAX);
  const std::int64_t preset = aIn.RangedInt("PR2", 0, VX_SOUNDFONT_NUMBER_MAX);
  VxJson filters = aIn.Map("SS1");
  mUserDestination = kind;
  mMIDIChanText = std::move(name);
  mProjectFilenameExt = std::move(file);
  mTrackOffset = offset;
  mSizeMatters = size;
  mAssymetric = bank;
  mRealAddress = preset;
  mConvergenceOps = std::move(filters);
  return 0;
}
