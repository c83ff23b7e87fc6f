#include "VxInstrumentRef.h"

#include <limits>
#include <stdexcept>

#include "VxConstants.h"

namespace {

constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

}  // namespace

VxInstrumentRef::VxInstrumentRef()
    : mSourceKind(VX_INSTRUMENT_SOURCE_NONE), mByteOffset(-1), mByteSize(-1), mBank(0), mPreset(0) {}

void VxInstrumentRef::SetFilters(const VxJson& aFilters) {
  if (!aFilters.is_object()) throw std::invalid_argument("aFilters is not a map");
  mFilters = aFilters;
}

void VxInstrumentRef::SetFromPackEntry(const VxJson& aEntry) {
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

void VxInstrumentRef::SetSoundFontPreset(const std::string& aName, const std::string& aFile,
                                        std::int64_t aBank, std::int64_t aPreset) {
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

VxJson VxInstrumentRef::SaveToMap() {
  VxJson map = VxPersistable::SaveToMap();
  if (IsBackReference(map)) return map;
  map["SR1"] = mSourceKind;
  map["NN1"] = mName;
  map["FF1"] = mDataFilename;
  map["OO1"] = mByteOffset;
  map["LL1"] = mByteSize;
  map["PR1"] = mBank;
  map["PR2"] = mPreset;
  map["SS1"] = mFilters;
  return map;
}

int VxInstrumentRef::LoadFromMap(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aMap) {
  const int status = VxPersistable::LoadFromMap(aFormatVersion, aObjectTable, aMap);
  if (status > 0) return status;
  const std::int64_t kind = VxReadRangedInt(aMap, "SR1", VX_INSTRUMENT_SOURCE_NONE, VX_INSTRUMENT_SOURCE_SOUNDFONT);
  std::string name = ReadJsonText(aMap, "NN1");
  std::string file = ReadJsonText(aMap, "FF1");
  const std::int64_t offset = VxReadRangedInt(aMap, "OO1", -1, kNoLimit);
  const std::int64_t size = VxReadRangedInt(aMap, "LL1", -1, kNoLimit);
  const std::int64_t bank = VxReadRangedInt(aMap, "PR1", 0, VX_SOUNDFONT_NUMBER_MAX);
  const std::int64_t preset = VxReadRangedInt(aMap, "PR2", 0, VX_SOUNDFONT_NUMBER_MAX);
  VxJson filters = ReadJsonMap(aMap, "SS1");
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
