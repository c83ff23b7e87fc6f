/*
 * Writes an instrument pack as two files: an index with one record per instrument, and a data file
 * of scrambled sounds to which the records point by offset and length. Both are built in memory
 * first, so a bad argument returns before either file is touched.
 */
#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "VxPackKit.h"
#include "VxPackKitInternal.h"
#include "VxVoiceBankFile.h"

namespace {

void PutBe16(std::vector<uint8_t>& aOut, uint32_t aValue) {
  aOut.push_back(static_cast<uint8_t>(aValue >> 8));
  aOut.push_back(static_cast<uint8_t>(aValue));
}

void PutBe32(std::vector<uint8_t>& aOut, uint32_t aValue) {
  PutBe16(aOut, aValue >> 16);
  PutBe16(aOut, aValue & 0xFFFFu);
}

}  // namespace

bool WriteVoicePack(const std::string& aFolder, int aPackNumber, const std::string& aName, int aDay, int aMonth,
                    int aYear, const std::vector<VxPackInstrument>& aInstruments, std::string& aError) {
  if (!CheckPackHeaderArgs(aPackNumber, aName, aDay, aMonth, aYear, aError)) {
    return false;
  }
  std::vector<uint8_t> index;
  std::vector<uint8_t> data;
  PutPackHeader(index, VX_VOICE_INDEX_ID, aName, aDay, aMonth, aYear);
  PutBe32(index, static_cast<uint32_t>(aInstruments.size()));
  data.insert(data.end(), VX_VOICE_DATA_ID, VX_VOICE_DATA_ID + 4);
  // The id and this byte come before the sounds, so the first sound has offset 5.
  data.push_back(VX_VOICE_PACK_VERSION);

  // Equal sounds of one pack are stored once; the entries share their place.
  std::unordered_map<std::string_view, std::pair<uint32_t, uint32_t>> stored;
  for (const VxPackInstrument& inst : aInstruments) {
    if (inst.path.empty() || inst.path.size() > 65535) {
      aError = "instrument path empty or longer than 65535 bytes";
      return false;
    }
    if (inst.soundFont.empty()) {
      aError = "instrument \"" + inst.path + "\" has no sound";
      return false;
    }
    // The key views the caller's unscrambled bytes, which outlive the map. Scrambling works on the
    // copy in data, so the keys stay comparable.
    const std::string_view key(reinterpret_cast<const char*>(inst.soundFont.data()), inst.soundFont.size());
    auto it = stored.find(key);
    if (it == stored.end()) {
      // Keeps offset and length within the 32-bit fields of the index.
      if (data.size() + inst.soundFont.size() > UINT32_MAX) {
        aError = "instrument data past 4 GiB";
        return false;
      }
      const auto offset = static_cast<uint32_t>(data.size());
      data.insert(data.end(), inst.soundFont.begin(), inst.soundFont.end());
      ScramblePackBytes(data.data() + offset, inst.soundFont.size());
      it = stored.emplace(key, std::make_pair(offset, static_cast<uint32_t>(inst.soundFont.size()))).first;
    }
    PutBe32(index, it->second.first);
    PutBe32(index, it->second.second);
    index.push_back(inst.kind);
    PutBe16(index, static_cast<uint32_t>(inst.path.size()));
    index.insert(index.end(), inst.path.begin(), inst.path.end());
  }

  const std::filesystem::path folder(aFolder);
  // The index goes first; if that fails, the data file is not written.
  return WritePackFile((folder / VoiceBankIndexName(aPackNumber, 1)).string(), index, aError) &&
         WritePackFile((folder / VoiceBankDataName(aPackNumber, 1)).string(), data, aError);
}
