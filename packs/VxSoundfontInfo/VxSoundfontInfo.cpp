/*
 * Gathers the facts about one SoundFont file in plain fields and a JSON array of preset maps. The
 * texts and counts are stored as given; presets are appended one at a time and can then be put in
 * bank and number order. Readers get one preset by index or a shorter list without the
 * instruments. An index means a position in the current order, so sort before handing indexes out.
 */
#include "VxSoundfontInfo.h"

#include <algorithm>

#include "VxConstants.h"
#include "VxLog.h"

VxSoundfontInfo::VxSoundfontInfo(const std::string& aPath)
    : mPath(aPath), mStatus(VX_SOUNDFONT_OK), mPresets(VxJson::array()) {}

void VxSoundfontInfo::SetStatus(int aStatus) { mStatus = aStatus; }
void VxSoundfontInfo::SetBankName(const std::string& aText) { mBankName = aText; }
void VxSoundfontInfo::SetComments(const std::string& aText) { mComments = aText; }
void VxSoundfontInfo::SetCopyright(const std::string& aText) { mCopyright = aText; }
void VxSoundfontInfo::SetCreationDate(const std::string& aText) { mCreationDate = aText; }
void VxSoundfontInfo::SetDesigners(const std::string& aText) { mDesigners = aText; }
void VxSoundfontInfo::SetInstrumentCount(int64_t aCount) { mInstrumentCount = aCount; }
void VxSoundfontInfo::SetSampleCount(int64_t aCount) { mSampleCount = aCount; }

void VxSoundfontInfo::AddPreset(const std::string& aName, int64_t aBank, int64_t aNumber, const VxJson& aInstruments) {
  VxJson preset = VxJson::object();
  preset["name"] = aName;
  preset["bank"] = aBank;
  preset["number"] = aNumber;
  // Anything but an array is stored as an empty list, so the field holds an array in each preset
  // added here.
  preset["instruments"] = aInstruments.is_array() ? aInstruments : VxJson::array();
  mPresets.push_back(std::move(preset));
}

void VxSoundfontInfo::SortPresets() {
  // Bank 1, preset 5 gives 1005 and so sorts after bank 0, preset 127, which gives 127.
  auto key = [](const VxJson& aPreset) {
    return aPreset.value("bank", int64_t{0}) * 1000 + aPreset.value("number", int64_t{0});
  };
  std::vector<VxJson> presets(mPresets.begin(), mPresets.end());
  std::stable_sort(presets.begin(), presets.end(), [&](const VxJson& a, const VxJson& b) { return key(a) < key(b); });
  mPresets = VxJson(presets);
}

VxJson VxSoundfontInfo::GetPreset(int64_t aIndex) const {
  const bool inRange = aIndex >= 0 && aIndex < CountPresets();
  ReportIfFalse(40318851, inRange);
  // Tested again after the report, so that the array access below sees only an index in range.
  if (!inRange) {
    return VxJson();
  }
  return mPresets[static_cast<std::size_t>(aIndex)];
}

VxJson VxSoundfontInfo::ListPresetSummaries() const {
  VxJson list = VxJson::array();
  for (const VxJson& preset : mPresets) {
    VxJson entry = VxJson::object();
    entry["name"] = preset["name"];
    entry["bank"] = preset["bank"];
    entry["number"] = preset["number"];
    list.push_back(std::move(entry));
  }
  return list;
}
