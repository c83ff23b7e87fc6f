// The user's own SoundFont files: one information record (VxSoundfontInfo) per file path, in the order
// the paths were given and then added. Each file is read once, when its path is given, with the
// SoundFont reader of VxSf2File (information texts, instrument and sample counts, presets with the
// names of the instruments they use; sample data is skipped). The list keeps no file open, writes no
// log and saves nothing: the user store keeps the paths.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxPersistable.h"
#include "VxSoundfontInfo.h"

// Site codes of the consistency checks.
inline constexpr std::int64_t VX_SITE_SOUNDFONTS_NOT_EMPTY = 10901098;
inline constexpr std::int64_t VX_SITE_SOUNDFONT_INDEX = 77801293;
inline constexpr std::int64_t VX_SITE_SOUNDFONT_REMOVE_INDEX = 99972811;
// The preset name of the terminal preset record; a preset of that name is never listed.
inline constexpr const char* VX_SOUNDFONT_TERMINAL_PRESET = "EOP";

class VxSoundfontList : public VxPersistable {
 public:
  using Record = std::shared_ptr<VxSoundfontInfo>;

  VxSoundfontList();

  // The list itself, shared with its caller.
  std::vector<Record>& GetRecords() { return mRecords; }
  const std::vector<Record>& GetRecords() const { return mRecords; }
  // A new list of the records' paths, in list order.
  std::vector<std::string> GetPaths() const;

  // Reads every path in order and appends its record, whatever its status (a missing or damaged file
  // stays listed so that the user sees it). Expects an empty list (reported with site code 10901098;
  // the records are then appended after the existing ones). Each file is read once: a path that is
  // listed already is left out (as the page leaves it out when the user adds it), and another path to
  // a file read already takes a copy of that file's record. Every path is kept, however many there
  // are. Returns 0.
  int LoadFiles(const std::vector<std::string>& aPaths);
  // A new record for the file at aPath: status VX_SOUNDFONT_OK with its information and presets
  // (sorted by bank x 1000 + preset number, stable), VX_SOUNDFONT_MISSING when the path names no regular
  // file, VX_SOUNDFONT_CORRUPT when the file cannot be read as a SoundFont 2 file (nothing else is set then).
  // The instrument and sample counts leave out the terminal records of the file's lists.
  static Record ReadRecord(const std::string& aPath);
  // Reads the file and appends its record when its status is VX_SOUNDFONT_OK; returns the status.
  int AddFile(const std::string& aPath);
  // True when a record's path equals aPath exactly (letter case and separators count).
  bool IsListed(const std::string& aPath) const;
  // The record at aIndex, or nullptr for an index outside the list (reported, site code 77801293).
  Record RecordAt(std::int64_t aIndex) const;
  // The first record whose path equals aPath exactly, or nullptr.
  Record FindRecord(const std::string& aPath) const;
  // Removes the record at aIndex; an index outside the list removes nothing (reported, site code
  // 99972811).
  void RemoveAt(std::int64_t aIndex);

 private:
  std::vector<Record> mRecords;
};
