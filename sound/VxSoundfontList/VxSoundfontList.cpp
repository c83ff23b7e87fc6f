#include "VxSoundfontList.h"

#include <filesystem>
#include <system_error>

#include "VxSf2File.h"

VxSoundfontList::VxSoundfontList() : VxPersistable() {}

std::vector<std::string> VxSoundfontList::GetPaths() const {
  std::vector<std::string> paths;
  paths.reserve(mRecords.size());
  for (const Record& record : mRecords) {
    paths.push_back(record->GetPath());
  }
  return paths;
}

int VxSoundfontList::LoadFiles(const std::vector<std::string>& aPaths) {
  ReportIfFalse(VX_SITE_SOUNDFONTS_NOT_EMPTY, mRecords.empty());
  for (const std::string& path : aPaths) {
    mRecords.push_back(ReadRecord(path));
  }
  return 0;
}

VxSoundfontList::Record VxSoundfontList::ReadRecord(const std::string& aPath) {
  std::error_code ec;
  const bool isFile = !aPath.empty() && std::filesystem::is_regular_file(aPath, ec);
  auto record = std::make_shared<VxSoundfontInfo>(aPath);
  record->SetStatus(isFile ? VX_SOUNDFONT_OK : VX_SOUNDFONT_MISSING);
  if (!isFile) {
    return record;
  }
  // The reader checks every size and index against the file before it uses it; any defect (the file
  // cannot be opened or read, is no SoundFont 2 file, or refers to records it does not have) makes the
  // whole file unreadable, before anything of it is set.
  VxSf2Data data;
  std::string error;
  VxSf2ReadOptions options;
  options.mSampleData = false;
  if (!ReadSf2File(aPath, data, options, error)) {
    record->SetStatus(VX_SOUNDFONT_CORRUPT);
    return record;
  }
  const VxSf2Info& info = data.mInfoChunk;
  if (!info.mBankName.empty()) record->SetBankName(info.mBankName);
  if (!info.mComments.empty()) record->SetComments(info.mComments);
  if (!info.mCopyright.empty()) record->SetCopyright(info.mCopyright);
  if (!info.mCreationDate.empty()) record->SetCreationDate(info.mCreationDate);
  if (!info.mDesigners.empty()) record->SetDesigners(info.mDesigners);
  if (!data.mInstruments.empty()) {
    record->SetInstrumentCount(static_cast<std::int64_t>(data.mInstruments.size()));
  }
  if (!data.mSamples.empty()) {
    record->SetSampleCount(static_cast<std::int64_t>(data.mSamples.size()));
  }
  for (const VxSf2Preset& preset : data.mPresets) {
    if (preset.mName == VX_SOUNDFONT_TERMINAL_PRESET) {
      continue;
    }
    VxJson instruments = VxJson::array();
    for (const VxSf2Zone& zone : preset.mZones) {
      for (const VxSf2Generator& generator : zone.mGenerators) {
        if (generator.mOper == VX_SF2_GEN_INSTRUMENT && generator.mAmount < data.mInstruments.size()) {
          instruments.push_back(data.mInstruments[generator.mAmount].mName);
        }
      }
    }
    record->AddPreset(preset.mName, preset.mBank, preset.mPreset, instruments);
  }
  record->SortPresets();
  return record;
}

int VxSoundfontList::AddFile(const std::string& aPath) {
  Record record = ReadRecord(aPath);
  const int status = record->GetStatus();
  if (status == VX_SOUNDFONT_OK) {
    mRecords.push_back(std::move(record));
  }
  return status;
}

bool VxSoundfontList::IsListed(const std::string& aPath) const {
  return FindRecord(aPath) != nullptr;
}

VxSoundfontList::Record VxSoundfontList::RecordAt(std::int64_t aIndex) const {
  const bool valid = aIndex >= 0 && aIndex < static_cast<std::int64_t>(mRecords.size());
  ReportIfFalse(VX_SITE_SOUNDFONT_INDEX, valid);
  return valid ? mRecords[static_cast<std::size_t>(aIndex)] : nullptr;
}

VxSoundfontList::Record VxSoundfontList::FindRecord(const std::string& aPath) const {
  for (const Record& record : mRecords) {
    if (record->GetPath() == aPath) {
      return record;
    }
  }
  return nullptr;
}

void VxSoundfontList::RemoveAt(std::int64_t aIndex) {
  const bool valid = aIndex >= 0 && aIndex < static_cast<std::int64_t>(mRecords.size());
  ReportIfFalse(VX_SITE_SOUNDFONT_REMOVE_INDEX, valid);
  if (valid) {
    mRecords.erase(mRecords.begin() + aIndex);
  }
}
