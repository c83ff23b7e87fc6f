// The information record of one user SoundFont file: its path, load status, information texts,
// instrument and sample counts and presets. The SoundFont list fills it (from VxSf2File's reader) and
// the SoundFont page and the instrument chooser read it. Never saved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VxPersistable.h"

class VxSoundfontInfo : public VxPersistable {
 public:
  // A record for the file at aPath: status VX_SOUNDFONT_OK, empty texts, counts 0, no presets.
  explicit VxSoundfontInfo(const std::string& aPath);

  // ---- Filling (setters) ----
  void SetStatus(int aStatus);                     // VX_SOUNDFONT_OK, VX_SOUNDFONT_MISSING or VX_SOUNDFONT_CORRUPT
  void SetBankName(const std::string& aText);      // "INAM"
  void SetComments(const std::string& aText);      // "ICMT"
  void SetCopyright(const std::string& aText);     // "ICOP"
  void SetCreationDate(const std::string& aText);  // "ICRD"
  void SetDesigners(const std::string& aText);     // "IENG"
  void SetInstrumentCount(int64_t aCount);
  void SetSampleCount(int64_t aCount);
  // Appends the preset {"name", "bank", "number", "instruments"}.
  void AddPreset(const std::string& aName, int64_t aBank, int64_t aNumber, const VxJson& aInstruments);
  // Sorts the presets ascending by bank x 1000 + preset number; equal keys keep their order.
  void SortPresets();

  // ---- Reading (getters) ----
  const std::string& GetPath() const { return mPath; }
  int GetStatus() const { return mStatus; }
  const std::string& GetBankName() const { return mBankName; }
  const std::string& GetComments() const { return mComments; }
  const std::string& GetCopyright() const { return mCopyright; }
  const std::string& GetCreationDate() const { return mCreationDate; }
  const std::string& GetDesigners() const { return mDesigners; }
  int64_t GetInstrumentCount() const { return mInstrumentCount; }
  int64_t GetSampleCount() const { return mSampleCount; }
  // The record's own preset list (a list of preset maps).
  const VxJson& GetPresets() const { return mPresets; }
  int64_t CountPresets() const { return static_cast<int64_t>(mPresets.size()); }
  // The preset map at aIndex; an index outside 0..count-1 fails a consistency check and gives null.
  VxJson GetPreset(int64_t aIndex) const;
  // A new list of {"name", "bank", "number"}, one per preset, in the record's preset order.
  VxJson ListPresetSummaries() const;

 private:
  std::string mPath;
  int mStatus;
  std::string mBankName;
  std::string mComments;
  std::string mCopyright;
  std::string mCreationDate;
  std::string mDesigners;
  int64_t mInstrumentCount = 0;
  int64_t mSampleCount = 0;
  VxJson mPresets;
};
