/*
 * Turns SoundFont paths into an ordered list of shared records and answers lookups by index or
 * exact path. ReadRecord does the reading for both ways in: LoadFiles keeps a record for each
 * distinct path whatever its status, while AddFile keeps one only when it reads well. LoadFiles
 * also spares repeated reading when several paths lead to one file, by copying the record already
 * made. Lookups hand out shared pointers into the same records, so a change made through one shows
 * in the list.
 */
#include "VxSoundfontList.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <utility>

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

namespace {

// The record of aOriginal under another path to the same file.
VxSoundfontList::Record CopyRecord(const VxSoundfontInfo& aOriginal, const std::string& aPath) {
  auto copy = std::make_shared<VxSoundfontInfo>(aPath);
  copy->SetStatus(aOriginal.GetStatus());
  copy->SetBankName(aOriginal.GetBankName());
  copy->SetComments(aOriginal.GetComments());
  copy->SetCopyright(aOriginal.GetCopyright());
  copy->SetCreationDate(aOriginal.GetCreationDate());
  copy->SetDesigners(aOriginal.GetDesigners());
  copy->SetInstrumentCount(aOriginal.GetInstrumentCount());
  copy->SetSampleCount(aOriginal.GetSampleCount());
  // The presets are in their sorted order already.
  for (const VxJson& preset : aOriginal.GetPresets()) {
    copy->AddPreset(preset["name"].get<std::string>(), preset["bank"].get<std::int64_t>(),
                    preset["number"].get<std::int64_t>(), preset["instruments"]);
  }
  return copy;
}

}  // namespace

int VxSoundfontList::LoadFiles(const std::vector<std::string>& aPaths) {
  ReportIfFalse(VX_SITE_SOUNDFONTS_NOT_EMPTY, mRecords.empty());
  std::set<std::string> listed;
  // Seeding the set with the existing paths makes the duplicate check below hold against earlier
  // records as well as within aPaths.
  for (const Record& record : mRecords) listed.insert(record->GetPath());
  // The records read, by the file's device and inode.
  std::map<std::pair<dev_t, ino_t>, Record> read;
  for (const std::string& path : aPaths) {
    if (!listed.insert(path).second) continue;
    struct stat file {};
    // Paths that fail here must not reach the map: a failed stat leaves no device and inode to
    // tell files apart, so unrelated missing paths could share one key.
    if (path.empty() || ::stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) {
      mRecords.push_back(ReadRecord(path));  // missing
      continue;
    }
    // stat follows symbolic links, so links and hard links give the same key. For "a.sf2",
    // "a.sf2", "link.sf2", with the last a link to the first, the repeat is skipped, the file is
    // read once and two records result.
    const auto [entry, added] = read.try_emplace({file.st_dev, file.st_ino});
    // A new entry holds a null pointer until this line fills it, so added must be tested before
    // the entry is dereferenced. An unreadable file is remembered too, and its copies carry the
    // same status.
    entry->second = added ? ReadRecord(path) : CopyRecord(*entry->second, path);
    mRecords.push_back(entry->second);
  }
  return 0;
}

VxSoundfontList::Record VxSoundfontList::ReadRecord(const std::string& aPath) {
  std::error_code ec;
  // The error_code overload gives false instead of throwing, for instance when a folder may not be
  // searched.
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
        // The amount is an index into the instruments: with 3 of them, 0 to 2 are taken and 3 is
        // passed over. An instrument used by two zones is named twice.
        if (generator.mOper == VX_SF2_GEN_INSTRUMENT && generator.mAmount < data.mInstruments.size()) {
          instruments.push_back(data.mInstruments[generator.mAmount].mName);
        }
      }
    }
    record->AddPreset(preset.mName, preset.mBank, preset.mPreset, instruments);
  }
  // CopyRecord depends on this order, since it adds the presets without sorting them again.
  record->SortPresets();
  return record;
}

int VxSoundfontList::AddFile(const std::string& aPath) {
  Record record = ReadRecord(aPath);
  // Taken before the move below, which leaves record null.
  const int status = record->GetStatus();
  if (status == VX_SOUNDFONT_OK) {
    mRecords.push_back(std::move(record));
  }
  return status;
}

bool VxSoundfontList::IsListed(const std::string& aPath) const { return FindRecord(aPath) != nullptr; }

VxSoundfontList::Record VxSoundfontList::RecordAt(std::int64_t aIndex) const {
  const bool valid = aIndex >= 0 && aIndex < static_cast<std::int64_t>(mRecords.size());
  ReportIfFalse(VX_SITE_SOUNDFONT_INDEX, valid);
  // The caller shares ownership, so the record stays valid even after RemoveAt drops it from the
  // list.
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
    // Later records move down by one: removing index 1 of 3 puts the former index 2 at 1, so
    // indexes held by callers must be renewed.
    mRecords.erase(mRecords.begin() + aIndex);
  }
}
