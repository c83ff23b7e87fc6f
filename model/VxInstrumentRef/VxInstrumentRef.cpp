/*
 * Fills, copies, saves and loads the record of where a track's sound comes from. The two source
 * setters replace everything except the filter map, so a switch between pack and SoundFont leaves
 * no stale offset, bank or preset behind. Setters and loader take in and check all their input
 * first and assign the members last, which is how a refused input leaves the record whole.
 */
#include "VxInstrumentRef.h"

#include <limits>
#include <stdexcept>

#include "VxConstants.h"

namespace {

// Leaves the range check of offsets and sizes one-sided: only values below -1 are refused.
constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

}  // namespace

VxInstrumentRef::VxInstrumentRef()
    : mSourceKind(VX_INSTRUMENT_SOURCE_NONE), mByteOffset(-1), mByteSize(-1), mBank(0), mPreset(0) {}

void VxInstrumentRef::SetFilters(const VxJson& aFilters) {
  if (!aFilters.is_object()) throw std::invalid_argument("aFilters is not a map");
  mFilters = aFilters;
}

void VxInstrumentRef::SetFromPackEntry(const VxJson& aEntry) {
  // All four reads go into locals because each of them may throw; the assignments below them are
  // moves and plain numbers, which cannot fail halfway.
  std::string name = ReadJsonText(aEntry, "name");
  std::string file = ReadJsonText(aEntry, "filename");
  const std::int64_t offset = VxReadRangedInt(aEntry, "offset", -1, kNoLimit);
  const std::int64_t size = VxReadRangedInt(aEntry, "size", -1, kNoLimit);
  mSourceKind = VX_INSTRUMENT_SOURCE_PACK;
  mName = std::move(name);
  mDataFilename = std::move(file);
  mByteOffset = offset;
  mByteSize = size;
  mBank = 0;
  mPreset = 0;
}

void VxInstrumentRef::SetSoundFontPreset(const std::string& aName, const std::string& aFile, std::int64_t aBank,
                                         std::int64_t aPreset) {
  // Both numbers are checked before the first assignment, so bank 0 with preset 65536 throws while
  // the old source is still complete.
  if (aBank < 0 || aBank > VX_SOUNDFONT_NUMBER_MAX) throw std::out_of_range("aBank out of range");
  if (aPreset < 0 || aPreset > VX_SOUNDFONT_NUMBER_MAX) throw std::out_of_range("aPreset out of range");
  mSourceKind = VX_INSTRUMENT_SOURCE_SOUNDFONT;
  mName = aName;
  mDataFilename = aFile;
  mByteOffset = -1;
  mByteSize = -1;
  mBank = aBank;
  mPreset = aPreset;
}

void VxInstrumentRef::Copy(const VxInstrumentRef& aOther) {
  if (&aOther == this) return;
  mSourceKind = aOther.GetSourceKind();
  mName = aOther.GetName();
  mDataFilename = aOther.GetDataFilename();
  mByteOffset = aOther.GetByteOffset();
  mByteSize = aOther.GetByteSize();
  mBank = aOther.GetBank();
  mPreset = aOther.GetPreset();
  mFilters = aOther.GetFilters();
}

void VxInstrumentRef::WriteSavedEntries(VxSavedWriter& aOut) {
  aOut.Int("SR1", mSourceKind);
  aOut.Text("NN1", mName);
  aOut.Text("FF1", mDataFilename);
  aOut.Int("OO1", mByteOffset);
  aOut.Int("LL1", mByteSize);
  aOut.Int("PR1", mBank);
  aOut.Int("PR2", mPreset);
  aOut.Value("SS1", mFilters);
}

int VxInstrumentRef::ReadSavedEntries(VxSavedReader& aIn) {
  // One range covers the source kinds because they are consecutive numbers; a kind added after the
  // SoundFont one needs this upper bound moved.
  const std::int64_t kind = aIn.RangedInt("SR1", VX_INSTRUMENT_SOURCE_NONE, VX_INSTRUMENT_SOURCE_SOUNDFONT);
  std::string name = aIn.Text("NN1");
  std::string file = aIn.Text("FF1");
  const std::int64_t offset = aIn.RangedInt("OO1", -1, kNoLimit);
  const std::int64_t size = aIn.RangedInt("LL1", -1, kNoLimit);
  const std::int64_t bank = aIn.RangedInt("PR1", 0, VX_SOUNDFONT_NUMBER_MAX);
  const std::int64_t preset = aIn.RangedInt("PR2", 0, VX_SOUNDFONT_NUMBER_MAX);
  VxJson filters = aIn.Map("SS1");
  mSourceKind = kind;
  mName = std::move(name);
  mDataFilename = std::move(file);
  mByteOffset = offset;
  mByteSize = size;
  mBank = bank;
  mPreset = preset;
  mFilters = std::move(filters);
  return 0;
}
